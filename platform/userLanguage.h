// The language the user reads, as its two-letter code ("ru", "en"): from
// the locale's variables on POSIX, the user's interface language on Windows.
#pragma once

#include <string>

namespace platform {

std::string UserLanguage();

// The code of a POSIX locale name: "ru" of "ru_RU.UTF-8"; "en" of "C",
// "POSIX" and of an empty name.
std::string LanguageOfLocale(const std::string& locale);

}  // namespace platform
