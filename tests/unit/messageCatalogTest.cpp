#include "base/messageCatalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <regex>
#include <set>
#include <vector>

#include "base/cp1251.h"
#include "console/windowTexts.h"
#include "platform/resources.h"
#include "platform/userLanguage.h"

namespace {

std::string RussianCatalog() {
    return platform::FindModuleResource("MESSAGES_RU", platform::ResourceTypeStream).value_or("");
}

// Every text of a catalog with its translation, read as the format lays
// them out (not through the code under test).
std::vector<std::pair<std::string, std::string>> Entries(const std::string& mo) {
    const auto word = [&](size_t at) {
        uint32_t w;
        std::memcpy(&w, mo.data() + at, 4);
        return w;
    };
    std::vector<std::pair<std::string, std::string>> entries;
    for (uint32_t i = 0; i < word(8); ++i) {
        const size_t original = word(12) + 8 * i, translation = word(16) + 8 * i;
        entries.emplace_back(mo.substr(word(original + 4), word(original)),
                             mo.substr(word(translation + 4), word(translation)));
    }
    return entries;
}

std::multiset<std::string> Placeholders(const std::string& text) {
    static const std::regex numbered(R"(\{[1-9]\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), numbered); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

struct TCatalogInUse {
    explicit TCatalogInUse(std::string mo) { UseCatalog(std::move(mo)); }
    ~TCatalogInUse() { UseCatalog(""); }
};

}  // namespace

// A translation that drops or invents a placeholder loses a port name or a
// number from what the technician reads; every option keeps its name.
TEST(MessageCatalog, EveryRussianTextKeepsItsPlaceholdersAndOptions) {
    const std::string mo = RussianCatalog();
    ASSERT_GT(mo.size(), 28u) << "the program carries no Russian catalog";
    const auto entries = Entries(mo);
    ASSERT_GT(entries.size(), 100u);
    static const std::regex option(R"(--[a-z-]+)");
    for (const auto& [english, russian] : entries) {
        if (english.empty()) continue;  // the header
        EXPECT_FALSE(russian.empty()) << english;
        EXPECT_EQ(Placeholders(english), Placeholders(russian)) << english;
        std::set<std::string> options, kept;
        for (auto it = std::sregex_iterator(english.begin(), english.end(), option); it != std::sregex_iterator(); ++it)
            options.insert(it->str());
        for (auto it = std::sregex_iterator(russian.begin(), russian.end(), option); it != std::sregex_iterator(); ++it)
            kept.insert(it->str());
        EXPECT_EQ(options, kept) << english;
    }
}

// The flasher says the window's captions in the user's language: in Russian
// exactly as the window does, the status line with the device's own words.
TEST(MessageCatalog, WindowTextsInBothLanguages) {
    struct TCase {
        std::string_view Window;
        std::string English;
    };
    const std::vector<TCase> cases = {
        {"Ошибка при передаче данных!"_w, "Data transfer error!"},
        {"Проверьте все соединения и попробуйте ещё раз."_w, "Check all connections and try again."},
        {"ПО успешно обновлено!"_w, "Firmware updated successfully!"},
        {"Сбросте настройки по умолчанию!"_w, "Reset the settings to their defaults!"},
        {"На этом порту устройств не найдено."_w, "No devices found on this port."},
        {"Не удалось открыть порт."_w, "The port could not be opened."},
        {"Устройство: DPL7   Текущая версия ПО: 2.0"_w, "Device: DPL7   Current firmware version: 2.0"},
        {"Прочее"_w, "Прочее"},
    };
    for (const TCase& c : cases) EXPECT_EQ(WindowTextSaid(c.Window), c.English);
    TCatalogInUse russian(RussianCatalog());
    for (const TCase& c : cases) EXPECT_EQ(WindowTextSaid(c.Window), cp1251::ToUtf8(c.Window));
}

// The record keeps the English of a text whose parts are translated too.
TEST(MessageCatalog, TextKeepsEnglishBesideTheTranslation) {
    TCatalogInUse russian(RussianCatalog());
    const TMessage detail =
        Text("{1} could not be opened: {2}", {std::string("COM9"), Text("another program holds it")});
    EXPECT_EQ(detail.English, "COM9 could not be opened: another program holds it");
    EXPECT_EQ(detail.Said, "COM9 не удалось открыть: его занимает другая программа");
    EXPECT_EQ(Fill("{2}-{1}-{3}-{x}", {"a", "b"}), "b-a-{3}-{x}");
}

// A catalog cut short or not a catalog at all leaves the English; a lookup
// never reads past it.
TEST(MessageCatalog, BrokenCatalogsLeaveEnglish) {
    const std::string mo = RussianCatalog();
    for (const std::string& broken : {mo.substr(0, 27), mo.substr(0, mo.size() / 2), std::string(64, '\xde'),
                                      std::string("\x95\x04\x12\xde") + std::string(24, '\xff')}) {
        TCatalogInUse used(broken);
        EXPECT_EQ(Tr("updated"), "updated");
    }
}

TEST(UserLanguage, LanguageOfLocaleNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ru_RU.UTF-8", "ru"}, {"ru", "ru"},    {"en_US.UTF-8", "en"}, {"de_DE@euro", "de"},
        {"C", "en"},           {"POSIX", "en"}, {"C.UTF-8", "en"},     {"", "en"},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(platform::LanguageOfLocale(locale), language) << locale;
}
