#include <cstdlib>

#include "../userLanguage.h"

namespace platform {

// The first of the variables that is set and not empty decides, as for the
// C library's messages.
std::string UserLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return LanguageOfLocale(value);
    return "en";
}

}  // namespace platform
