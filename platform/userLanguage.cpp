/*
 * Reduces a POSIX locale name to its leading letters in lower case, with "en" for C, POSIX and
 * empty names.
 */
#include "userLanguage.h"

#include <cctype>

namespace platform {

std::string LanguageOfLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        // Stops at the first non-letter, so "ru_RU.UTF-8" gives "ru".
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

}  // namespace platform
