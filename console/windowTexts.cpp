/*
 * Puts a line from the window, given in Windows-1251, into the user's language. An exact caption
 * from Known is tried first, then the device status line rebuilt from its parts; otherwise the
 * text is shown as cp1251::ToUtf8Visible renders it.
 */
#include "windowTexts.h"

#include "base/cp1251.h"
#include "base/messageCatalog.h"
#include "console/unitRecord.h"

namespace {

// The Russian of these is the window's own, word for word: the catalog's
// translations are the window's captions.
struct TWindowText {
    std::string_view Caption;  // Windows-1251
    const char* English;
};
const TWindowText Known[] = {
    {"Ошибка при передаче данных!"_w, TrLater("Data transfer error!")},
    {"Проверьте все соединения и попробуйте ещё раз."_w, TrLater("Check all connections and try again.")},
    {"ПО успешно обновлено!"_w, TrLater("Firmware updated successfully!")},
    {"Сбросте настройки по умолчанию!"_w, TrLater("Reset the settings to their defaults!")},
    {"На этом порту устройств не найдено."_w, TrLater("No devices found on this port.")},
    {"Не удалось открыть порт."_w, TrLater("The port could not be opened.")},
};

}  // namespace

std::string WindowTextSaid(std::string_view text1251) {
    // The match is byte-exact: a caption that differs by one space falls through to the later
    // cases.
    for (const TWindowText& known : Known)
        if (known.Caption == text1251) return Tr(known.English);
    std::string name, version;
    // The device's name and version are only converted for display, never translated.
    if (ParseStatusLine(std::string(text1251), name, version))
        return Fill(Tr("Device: {1}   Current firmware version: {2}"),
                    {cp1251::ToUtf8Visible(name), cp1251::ToUtf8Visible(version)});
    return cp1251::ToUtf8Visible(std::string(text1251));
}
