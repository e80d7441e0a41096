// The window's texts as the flasher says them: the window speaks Russian
// whatever the system's language, the flasher the user's language.
#pragma once

#include <string>
#include <string_view>

// One line of a caption or of the status line (Windows-1251), in the user's
// language as UTF-8; a text the flasher does not know is shown as it is.
std::string WindowTextSaid(std::string_view text1251);
