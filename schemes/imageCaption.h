// What the window says of the firmware it carries: the version label's
// caption and the window's title belong to the built-in image, so that a
// build with the generated test pattern can never pass for firmware.
#pragma once

#include <string>
#include <string_view>

// The version label's caption (Windows-1251) for an image taken from the
// file named source (empty: the generated test image) with the label given
// at build time (UTF-8; empty: none given).
std::string VersionCaption(std::string_view source, std::string_view label);
// The window's title for such an image.
std::string WindowCaption(std::string_view source);

// The same for this build's own image.
std::string BuiltInVersionCaption();
std::string BuiltInWindowCaption();
