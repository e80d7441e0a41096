// The window never names firmware it does not carry: a test image says so,
// a labelled image shows its label, an unlabelled one its file.
#include "schemes/imageCaption.h"

#include <gtest/gtest.h>

#include "base/cp1251.h"

namespace {

TEST(imageCaption, FollowsTheBuiltInImage) {
    const std::string design(std::string_view("Версия ПО для обновления:1.4 (MZK7/DPL7 с версией ПО 1.3 и ниже)"_w));
    struct TCase {
        std::string_view source, label, caption, title;
    } cases[] = {
        {"", "", "ТЕСТОВЫЙ ОБРАЗ, НЕ ПРОШИВКА: не записывать в изделия"_w, "Quarnelvisk bootloader - ТЕСТОВЫЙ ОБРАЗ"_w},
        // A label given with the test image does not make it firmware.
        {"", "Версия ПО 1.4", "ТЕСТОВЫЙ ОБРАЗ, НЕ ПРОШИВКА: не записывать в изделия"_w,
         "Quarnelvisk bootloader - ТЕСТОВЫЙ ОБРАЗ"_w},
        {"mzk7-1.4.hex", "Версия ПО для обновления:1.4 (MZK7/DPL7 с версией ПО 1.3 и ниже)", design,
         "Quarnelvisk bootloader"},
        {"прошивка.hex", "", "Версия ПО для обновления: прошивка.hex"_w, "Quarnelvisk bootloader"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " | " + std::string(c.label));
        EXPECT_EQ(VersionCaption(c.source, c.label), c.caption);
        EXPECT_EQ(WindowCaption(c.source), c.title);
    }
}

}  // namespace
