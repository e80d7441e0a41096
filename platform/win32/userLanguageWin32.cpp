#include <windows.h>

#include "../userLanguage.h"

namespace platform {

// The language of the user's interface, whatever the formats of numbers and
// dates are set to.
std::string UserLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const LANGID language = GetUserDefaultUILanguage();
    if (LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return "en";
    std::string ascii;
    for (const wchar_t* c = name; *c && *c < 128; ++c) ascii += char(*c);
    return LanguageOfLocale(ascii);
}

}  // namespace platform
