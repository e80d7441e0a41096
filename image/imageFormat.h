// The formats an image file comes in, told apart by content.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class TImageFormat { Raw, IntelHex, SRecord, Elf };

// "raw binary", "Intel HEX", "Motorola S-record", "ELF", in the user's
// language.
std::string FormatName(TImageFormat format);
// The word that forces a format: raw, hex, srec, elf.
std::string_view FormatKey(TImageFormat format);
std::optional<TImageFormat> FormatOfKey(std::string_view key);
// Those words for a person: "raw, hex, srec or elf".
std::string FormatKeysText();

// ELF by its magic number; Intel HEX and S-records by a first line that
// begins as their records do; anything else is raw bytes.
TImageFormat DetectFormat(std::string_view content);
// What a file's name ending promises (.hex, .s19, .elf, ...), if anything:
// a file named so whose content is none of them is refused, not sent raw.
std::optional<TImageFormat> FormatOfName(std::string_view path);
