/*
 * Names image formats and tells them apart. One table indexed by the enum gives each format its
 * translated name and its key. DetectFormat judges by the first bytes, and FormatOfName by the
 * file name's ending.
 */
#include "imageFormat.h"

#include <cctype>
#include <string>

#include "base/messageCatalog.h"

namespace {

struct TFormatWords {
    TImageFormat Format;
    std::string_view Name, Key;
};
// Indexed by int(format), so the rows must stay in the enum's order: Raw, IntelHex, SRecord, Elf.
constexpr TFormatWords Formats[] = {
    {TImageFormat::Raw, TrLater("raw binary"), "raw"},
    {TImageFormat::IntelHex, TrLater("Intel HEX"), "hex"},
    {TImageFormat::SRecord, TrLater("Motorola S-record"), "srec"},
    {TImageFormat::Elf, TrLater("ELF"), "elf"},
};

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string FormatName(TImageFormat format) { return Tr(Formats[int(format)].Name); }
std::string_view FormatKey(TImageFormat format) { return Formats[int(format)].Key; }

std::optional<TImageFormat> FormatOfKey(std::string_view key) {
    for (const TFormatWords& f : Formats)
        if (f.Key == key) return f.Format;
    return {};
}

std::string FormatKeysText() {
    std::string keys;
    // Every key but the last is joined with commas and the last is added after "or", which needs
    // at least two rows.
    for (size_t i = 0; i + 1 < std::size(Formats); ++i) keys += (i ? ", " : "") + std::string(Formats[i].Key);
    return Fill(Tr("{1} or {2}"), {keys, Formats[std::size(Formats) - 1].Key});
}

TImageFormat DetectFormat(std::string_view content) {
    // The ELF magic counts only at byte 0, before a UTF-8 byte order mark or leading whitespace is
    // skipped.
    if (content.substr(0, 4) ==
        "\x7F"
        "ELF")
        return TImageFormat::Elf;
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    const size_t first = content.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return TImageFormat::Raw;
    content.remove_prefix(first);
    if (content.size() >= 2 && content[0] == ':' && IsHexDigit(content[1])) return TImageFormat::IntelHex;
    // Only a capital S counts, followed by a decimal digit and a hex digit, as in "S00F".
    if (content.size() >= 3 && content[0] == 'S' && content[1] >= '0' && content[1] <= '9' && IsHexDigit(content[2]))
        return TImageFormat::SRecord;
    return TImageFormat::Raw;
}

std::optional<TImageFormat> FormatOfName(std::string_view path) {
    const size_t dot = path.find_last_of('.');
    // A slash or backslash after the dot puts it in a directory name, so "v1.2/firmware" has no
    // ending. Endings match in any case, so "FW.S19" is an S-record.
    if (dot == std::string_view::npos || path.find_first_of("/\\", dot) != std::string_view::npos) return {};
    std::string ending;
    for (const char c : path.substr(dot + 1)) ending += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* e : {"hex", "ihx", "ihex"})
        if (ending == e) return TImageFormat::IntelHex;
    for (const char* e : {"srec", "s19", "s28", "s37", "mot", "mhx"})
        if (ending == e) return TImageFormat::SRecord;
    for (const char* e : {"elf", "axf"})
        if (ending == e) return TImageFormat::Elf;
    return {};
}
