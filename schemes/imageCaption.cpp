/*
 * Picks the built-in image's captions: an empty source marks the generated test image, and both
 * the version label and the title then flag it as a test image.
 */
#include "imageCaption.h"

#include "base/cp1251.h"
#include "base/toolVersion.h"

std::string VersionCaption(std::string_view source, std::string_view label) {
    if (source.empty()) return std::string("ТЕСТОВЫЙ ОБРАЗ, НЕ ПРОШИВКА: не записывать в изделия"_w);
    // A label given at build time wins over the file name.
    if (!label.empty()) return cp1251::FromUtf8(label);
    // A build given firmware but no caption for it names at least the file.
    return std::string("Версия ПО для обновления: "_w) + cp1251::FromUtf8(source);
}

std::string WindowCaption(std::string_view source) {
    const std::string title = "Quarnelvisk bootloader";
    return source.empty() ? title + std::string(" - ТЕСТОВЫЙ ОБРАЗ"_w) : title;
}

std::string BuiltInVersionCaption() { return VersionCaption(BuiltInImageSource(), BuiltInImageLabel()); }

std::string BuiltInWindowCaption() { return WindowCaption(BuiltInImageSource()); }
