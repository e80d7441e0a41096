/*
 * Parses Intel HEX text into byte spans and writes bytes back out as Intel HEX records.
 * ReadIntelHex takes the lines from TRecordLines and decodes each record's hex pairs. It checks
 * the length byte and the two's-complement checksum, and keeps the address base set by the last
 * segment or linear address record; data records add their 16-bit offset to that base. A record
 * after end-of-file, or a text with no end-of-file record, is refused, and the first fault is
 * returned with its line. WriteIntelHex emits a linear address record whenever the upper 16 bits
 * change, then data records of at most 16 bytes, then an end-of-file record.
 */
#include "intelHex.h"

#include <algorithm>
#include <optional>

#include "base/hexText.h"
#include "base/messageCatalog.h"
#include "recordText.h"

namespace {

enum : uint8_t { Data = 0, EndOfFile = 1, SegmentAddress = 2, StartSegment = 3, LinearAddress = 4, StartLinear = 5 };

std::string Record(uint8_t type, uint16_t offset, std::string_view data) {
    // The header is the data length, the 16-bit offset high byte first, and the type; a length
    // over 255 would not fit its byte, and the writer's 16-byte chunks stay under that.
    std::string bytes = {char(data.size()), char(offset >> 8), char(offset & 0xFF), char(type)};
    bytes += data;
    uint8_t sum = 0;
    for (const char c : bytes) sum = uint8_t(sum + uint8_t(c));
    // The checksum is the two's complement of the byte sum, so all bytes with it add to 0 modulo
    // 256; for example, the end-of-file header 00 00 00 01 sums to 01 and gets FF.
    bytes += char(uint8_t(-sum));
    return ":" + BytesToHex(bytes) + "\n";
}

}  // namespace

TImageFault ReadIntelHex(std::string_view text, TImageSpans& spans) {
    TRecordLines lines(text);
    std::string_view line;
    std::string bytes;
    uint32_t upper = 0;      // the linear address's upper half, shifted
    uint32_t segment = 0;    // the segment base, already times 16
    bool segmented = false;  // which of the two the last address record set
    bool ended = false;
    while (lines.Next(line)) {
        if (line.empty()) continue;
        const std::string where = lines.Where();
        if (ended) return {where, {}, Tr("a record after the end-of-file record")};
        if (line[0] != ':') return {where, {}, Tr("not an Intel HEX record: it does not begin with ':'")};
        if (std::string bad = DecodeHexPairs(line.substr(1), bytes); !bad.empty()) return {where, {}, bad};
        // Five bytes is a record with no data: length, two offset bytes, type and checksum.
        if (bytes.size() < 5) return {where, {}, Tr("a record too short for its length, address, type and checksum")};
        const size_t length = uint8_t(bytes[0]);
        if (bytes.size() != length + 5)
            return {where,
                    {},
                    Fill(Tr("the length byte says {1} data bytes, the record holds {2}"),
                         {std::to_string(length), std::to_string(bytes.size() - 5)})};
        const uint16_t offset = uint16_t(BigEndianValue(std::string_view(bytes).substr(1, 2)));
        const uint8_t type = uint8_t(bytes[3]);
        // Where a data record's first byte goes, for the messages.
        std::optional<uint64_t> at;
        // Worked out before the checksum test so that a checksum fault on a data record can name
        // its address; in segment mode, a base of 0x12340 with offset 0x0010 gives 0x12350.
        if (type == Data) at = segmented ? segment + offset : uint32_t(upper + offset);
        uint8_t sum = 0;
        for (size_t i = 0; i + 1 < bytes.size(); ++i) sum = uint8_t(sum + uint8_t(bytes[i]));
        // The stored checksum added to the sum of the other bytes must give 0.
        if (uint8_t(sum + uint8_t(bytes.back())) != 0)
            return {where, at,
                    Fill(Tr("the checksum is {1}, the record's bytes need {2}"),
                         {ByteText(bytes.back()), ByteText(char(uint8_t(-sum)))})};
        const std::string_view data = std::string_view(bytes).substr(4, length);
        // The type's name is looked up only when a record is refused.
        const auto needs = [&](size_t wanted, const char* name) -> TImageFault {
            if (length == wanted) return {};
            return {where,
                    {},
                    Fill(Tr("a record of type {1} ({2}) carries {3} bytes, this one {4}"),
                         {ByteText(char(type)), Tr(name), std::to_string(wanted), std::to_string(length)})};
        };
        switch (type) {
            case Data:
                for (size_t i = 0; i < data.size(); ++i) {
                    // Segment addresses wrap within their 64 KiB, linear ones at 4 GiB.
                    const uint32_t address =
                        segmented ? segment + ((offset + i) & 0xFFFF) : uint32_t(upper + offset + i);
                    spans.AddByte(address, data[i], where);
                }
                break;
            case EndOfFile:
                if (TImageFault f = needs(0, TrLater("end of file"))) return f;
                ended = true;
                break;
            case SegmentAddress:
                if (TImageFault f = needs(2, TrLater("extended segment address"))) return f;
                // The record holds the segment in 16-byte paragraphs, so 0x1234 gives a base of
                // 0x12340.
                segment = uint32_t(BigEndianValue(data)) << 4;
                segmented = true;
                break;
            case LinearAddress:
                if (TImageFault f = needs(2, TrLater("extended linear address"))) return f;
                upper = uint32_t(BigEndianValue(data)) << 16;
                segmented = false;
                break;
            case StartSegment:
                if (TImageFault f = needs(4, TrLater("start segment address"))) return f;
                break;
            case StartLinear:
                if (TImageFault f = needs(4, TrLater("start linear address"))) return f;
                break;
            default:
                return {
                    where, {}, Fill(Tr("an unknown record type {1} (Intel HEX has 00 to 05)"), {ByteText(char(type))})};
        }
    }
    // Reaching the end without an end-of-file record means the text may have been cut short.
    if (!ended) return {{}, {}, Tr("no end-of-file record (:00000001FF): the file may have been cut short")};
    return {};
}

std::string WriteIntelHex(uint32_t address, std::string_view bytes) {
    std::string text;
    uint64_t at = address;
    // The first address has at >> 16 of at most 0xFFFF, so this starting value forces a linear
    // address record before the first data record.
    uint32_t upper = 0xFFFFFFFF;
    while (!bytes.empty()) {
        if (uint32_t(at >> 16) != upper) {
            upper = uint32_t(at >> 16);
            // The record carries only the low 16 bits of upper, high byte first.
            text += Record(LinearAddress, 0, std::string{char(upper >> 8), char(upper & 0xFF)});
        }
        // Keeps a data record inside one 64 KiB page, since its offset has only 16 bits; at
        // 0x1FFF8 the room is 8, and the next record starts at 0x20000 after a new linear address
        // record.
        const uint64_t room = 0x10000 - (at & 0xFFFF);
        const size_t length = size_t(std::min<uint64_t>({16, room, bytes.size()}));
        text += Record(Data, uint16_t(at & 0xFFFF), bytes.substr(0, length));
        bytes.remove_prefix(length);
        at += length;
    }
    return text + Record(EndOfFile, 0, {});
}
