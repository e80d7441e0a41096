/*
 * Parses Motorola S-records into byte spans and writes bytes back out as S-records. ReadSRecord
 * checks each line's type digit, count byte and one's-complement checksum, and stores S1 to S3
 * data at their 16-, 24- or 32-bit address. It checks S5 and S6 counts against the data records
 * seen so far and stops at S7 to S9, after which no record may follow. The text must end with a
 * termination record or with a count record that matches. WriteSRecord emits a header, S3 data
 * records of at most 16 bytes, an S5 count when it fits, and an S7 with the start address.
 */
#include "sRecord.h"

#include <algorithm>
#include <optional>

#include "base/hexText.h"
#include "base/messageCatalog.h"
#include "recordText.h"

namespace {

// The width of the address field of each record type, S0 to S9; 0 for S4,
// which is reserved.
constexpr size_t AddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

std::string Record(int type, uint32_t address, std::string_view data) {
    const size_t width = AddressBytes[type];
    // The count byte covers the address, the data and the checksum, but not itself.
    std::string bytes(1, char(width + data.size() + 1));
    for (size_t i = width; i-- > 0;) bytes += char(address >> (8 * i));
    bytes += data;
    uint8_t sum = 0;
    for (const char c : bytes) sum = uint8_t(sum + uint8_t(c));
    // One's complement: the byte sum plus the checksum gives 0xFF, unlike Intel HEX's 0.
    bytes += char(uint8_t(~sum));
    return "S" + std::to_string(type) + BytesToHex(bytes) + "\n";
}

}  // namespace

TImageFault ReadSRecord(std::string_view text, TImageSpans& spans) {
    TRecordLines lines(text);
    std::string_view line;
    std::string bytes;
    unsigned long long dataRecords = 0;
    bool ended = false;
    // The last record counted the data records before it: SRecord's
    // srec_cat ends so when it knows no start address, with no termination
    // record, and the count shows that nothing was cut off.
    bool counted = false;
    while (lines.Next(line)) {
        if (line.empty()) continue;
        const std::string where = lines.Where();
        if (ended) return {where, {}, Tr("a record after the termination record")};
        if (line.size() < 2 || line[0] != 'S' || line[1] < '0' || line[1] > '9')
            return {where, {}, Tr("not an S-record: it does not begin with S and a digit")};
        const int type = line[1] - '0';
        // Cleared for every non-empty record, so only a count record that is the last record lets
        // the text end without a termination record.
        counted = false;
        if (type == 4) return {where, {}, Tr("an unknown record type S4 (reserved)")};
        if (std::string bad = DecodeHexPairs(line.substr(2), bytes); !bad.empty()) return {where, {}, bad};
        const size_t width = AddressBytes[type];
        if (bytes.size() < width + 2) return {where, {}, Tr("a record too short for its count, address and checksum")};
        const size_t count = uint8_t(bytes[0]);
        // For example, S1 with a 2-byte address and 3 data bytes needs a count of 6: 2 + 3 + 1 for
        // the checksum.
        if (count != bytes.size() - 1)
            return {where,
                    {},
                    Fill(Tr("the count byte says {1} bytes follow it, the record holds {2}"),
                         {std::to_string(count), std::to_string(bytes.size() - 1)})};
        const unsigned long long address = BigEndianValue(std::string_view(bytes).substr(1, width));
        // The data lies between the address field and the checksum byte, and is empty for a record
        // with no data.
        const std::string_view data = std::string_view(bytes).substr(1 + width, bytes.size() - width - 2);
        const bool isData = type >= 1 && type <= 3;
        std::optional<uint64_t> at;
        if (isData) at = address;
        uint8_t sum = 0;
        for (size_t i = 0; i + 1 < bytes.size(); ++i) sum = uint8_t(sum + uint8_t(bytes[i]));
        if (uint8_t(~sum) != uint8_t(bytes.back()))
            return {where, at,
                    Fill(Tr("the checksum is {1}, the record's bytes need {2}"),
                         {ByteText(bytes.back()), ByteText(char(uint8_t(~sum)))})};
        if (isData) {
            // For example, S3 at 0xFFFFFFF0 with 17 bytes would end at 0x100000001, past 2^32.
            if (address + data.size() > 0x100000000ull)
                return {where, at, Tr("the record's bytes run past the top of the 32-bit address space")};
            spans.Add(address, std::string(data), where);
            ++dataRecords;
        } else if (type == 5 || type == 6) {
            if (!data.empty()) return {where, {}, Tr("a count record carries no data")};
            // A count record uses its address field for the number of data records.
            if (address != dataRecords)
                return {where,
                        {},
                        Fill(Tr("the count record says {1} data records, {2} came before it"),
                             {std::to_string(address), std::to_string(dataRecords)})};
            counted = true;
        } else if (type >= 7) {
            if (!data.empty()) return {where, {}, Tr("a termination record carries no data")};
            ended = true;
        }
    }
    if (!ended && !counted)
        return {{},
                {},
                Tr("no termination record (S7, S8 or S9) nor a count record (S5, S6) last: the file may have been cut "
                   "short")};
    return {};
}

std::string WriteSRecord(uint32_t address, std::string_view bytes) {
    // The S0 header record carries a fixed text at address 0.
    std::string text = Record(0, 0, "quarnelvisk");
    uint64_t at = address;
    size_t records = 0;
    while (!bytes.empty()) {
        const size_t length = std::min<size_t>(16, bytes.size());
        text += Record(3, uint32_t(at), bytes.substr(0, length));
        bytes.remove_prefix(length);
        at += length;
        ++records;
    }
    // An S5 address field is two bytes wide, so a count above 0xFFFF is left out; the S7 still
    // ends the text.
    if (records <= 0xFFFF) text += Record(5, uint32_t(records), {});
    return text + Record(7, address, {});
}
