/*
 * Turns an image file into the bytes of a fixed-size image area. LoadFirmwareImage checks the file
 * with stat, reads it whole and settles the format: the request's, else the detected one, with raw
 * refused for text or for a name that promises a format. Raw bytes go from the area's start
 * through PlaceRaw. Other formats are read into spans by their reader, merged, and placed from a
 * base by PlaceSpans. Failures come back as text in Failure, and area bytes that no data covers
 * are 0xFF.
 */
#include "firmwareImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

#include "base/messageCatalog.h"
#include "base/modbusCrc.h"
#include "elfImage.h"
#include "imageSpans.h"
#include "intelHex.h"
#include "sRecord.h"
#include "sha256.h"

namespace {

// Text formats take about 2.5 times their image, ELF files carry symbols
// and debugging information besides: far more than that is no image.
constexpr size_t LargestFile = size_t(64) << 20;

TImageFault ReadSpans(TImageFormat format, std::string_view content, TImageSpans& spans) {
    switch (format) {
        case TImageFormat::IntelHex: return ReadIntelHex(content, spans);
        case TImageFormat::SRecord: return ReadSRecord(content, spans);
        case TImageFormat::Elf: return ReadElfImage(content, spans);
        case TImageFormat::Raw: break;
    }
    // Raw content becomes a single span at address 0 with no Where; Add keeps nothing for empty
    // content.
    spans.Add(0, std::string(content), {});
    return {};
}

bool IsText(std::string_view content) {
    for (const char c : content) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes of 0x80 and up count as text, so UTF-8 passes; an empty string is text too.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') return false;
        if (u == 0x7F) return false;
    }
    return true;
}

std::string FaultText(const std::string& path, const TImageFault& fault) {
    if (fault.Address) {
        const std::string address = AddressText(*fault.Address);
        if (fault.Where.empty()) return Fill(Tr("{1} at address {2}: {3}"), {path, address, fault.What});
        return Fill(Tr("{1} {2}, address {3}: {4}"), {path, fault.Where, address, fault.What});
    }
    if (fault.Where.empty()) return Fill(Tr("{1}: {2}"), {path, fault.What});
    return Fill(Tr("{1} {2}: {3}"), {path, fault.Where, fault.What});
}

// The raw file as it always was taken: from its start, padded.
void PlaceRaw(const TImageRequest& request, std::string content, TFirmwareImage& image) {
    if (content.empty()) {
        image.Failure = Fill(Tr("the image {1} is empty"), {request.Path});
    } else if (content.size() > request.AreaBytes) {
        image.Failure = Fill(Tr("the image {1} is {2} bytes; the exchange sends at most {3} (1016 blocks of 256)"),
                             {request.Path, std::to_string(content.size()), std::to_string(request.AreaBytes)});
    }
    if (!image.Failure.empty()) return;
    // GivenBytes keeps the file's length while Bytes is padded with 0xFF to AreaBytes; Base is not
    // set here.
    image.GivenBytes = content.size();
    image.Ranges.push_back({0, content.size()});
    image.Bytes = std::move(content);
    image.Bytes.resize(request.AreaBytes, char(0xFF));
}

void PlaceSpans(const TImageRequest& request, const std::vector<TImageSpan>& spans, TFirmwareImage& image) {
    // The spans come from Merge, sorted by address, and the caller refuses an empty list, so
    // front() exists and is the lowest.
    const uint64_t lowest = spans.front().Address;
    if (!request.Base) {
        image.Failure =
            Fill(Tr("{1}: {2} places its bytes by address, the lowest at {3}; say where the image area begins ({4})"),
                 {request.Path, FormatName(image.Format), AddressText(lowest), request.BaseHint});
        return;
    }
    const uint64_t base = *request.Base;
    // Checked before adding, so base + AreaBytes cannot wrap.
    if (base > UINT64_MAX - request.AreaBytes) {
        image.Failure =
            Fill(Tr("the image area cannot begin at {1}: it would end past the top of memory"), {AddressText(base)});
        return;
    }
    const uint64_t end = base + request.AreaBytes;
    image.Base = base;
    image.Bytes.assign(request.AreaBytes, char(0xFF));
    for (const TImageSpan& span : spans) {
        if (span.Address < base || span.End() > end) {
            // The first of the span's bytes that falls outside.
            const uint64_t outside = span.Address < base ? span.Address : std::max(span.Address, end);
            image.Failure = FaultText(
                request.Path, {span.Where, outside,
                               Fill(Tr("data outside the image area {1}-{2} ({3} bytes from the base)"),
                                    {AddressText(base), AddressText(end - 1), std::to_string(request.AreaBytes)})});
            // A failed image holds no bytes, though Ranges and GivenBytes keep the spans placed
            // before it.
            image.Bytes.clear();
            return;
        }
        // Merged spans neither overlap nor touch, so each range stays apart and GivenBytes counts
        // every byte once.
        image.Bytes.replace(size_t(span.Address - base), span.Bytes.size(), span.Bytes);
        image.Ranges.push_back({span.Address, span.Bytes.size()});
        image.GivenBytes += span.Bytes.size();
    }
}

}  // namespace

TFirmwareImage LoadFirmwareImage(const TImageRequest& request) {
    TFirmwareImage image;
    const std::string& path = request.Path;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        image.Failure = Fill(Tr("cannot read the image {1}: {2}"), {path, std::strerror(errno)});
        return image;
    }
    if (!S_ISREG(info.st_mode)) {
        image.Failure = Fill(Tr("the image {1} is not a file"), {path});
        return image;
    }
    // Refused by size before any byte is read.
    if (uint64_t(info.st_size) > LargestFile) {
        image.Failure = Fill(Tr("the image {1} is {2} bytes; no image file is over {3} MiB"),
                             {path, std::to_string(info.st_size), std::to_string(LargestFile >> 20)});
        return image;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        image.Failure = Fill(Tr("cannot read the image {1}: {2}"), {path, std::strerror(errno)});
        return image;
    }
    // One byte past its size is enough to know a file grew meanwhile.
    std::string content(size_t(info.st_size) + 1, '\0');
    file.read(content.data(), std::streamsize(content.size()));
    // Asking for one byte more than the file holds ends in a short read, which sets eofbit and
    // failbit; only bad() marks a read error.
    if (file.bad()) {
        image.Failure = Fill(Tr("cannot read the image {1}"), {path});
        return image;
    }
    content.resize(size_t(file.gcount()));
    // A file that shrank is read as it now is; only growth is refused.
    if (content.size() > size_t(info.st_size)) {
        image.Failure = Fill(Tr("the image {1} grew while it was read"), {path});
        return image;
    }

    const TImageFormat found = DetectFormat(content);
    // A format given in the request beats detection and skips the refusals below, so a forced raw
    // image is placed as raw.
    image.Format = request.Format.value_or(found);
    // When no format is given, empty content is detected as raw, skips these checks, and is then
    // refused by PlaceRaw as empty.
    if (!request.Format && found == TImageFormat::Raw && !content.empty()) {
        if (const auto named = FormatOfName(path)) {
            image.Failure =
                Fill(Tr("the image {1} is named as {2} but does not hold it; to send its bytes as they are, "
                        "say the format is raw"),
                     {path, FormatName(*named)});
            return image;
        }
        // Firmware has bytes no text has (a vector table's zeros, to begin
        // with): text is a listing, a HEX file with a line before its
        // records or a file saved by mistake, and never goes out raw.
        if (IsText(content)) {
            image.Failure =
                Fill(Tr("the image {1} is text, but no Intel HEX or S-record: their records begin the first "
                        "line. To send its bytes as they are, say the format is raw"),
                     {path});
            return image;
        }
    }
    if (image.Format == TImageFormat::Raw) {
        PlaceRaw(request, std::move(content), image);
        return image;
    }
    TImageSpans spans;
    // Reader faults and Merge's conflicting bytes both reach Failure through FaultText, prefixed
    // with the path.
    if (const TImageFault fault = ReadSpans(image.Format, content, spans)) {
        image.Failure = FaultText(path, fault);
        return image;
    }
    std::vector<TImageSpan> merged;
    if (const TImageFault fault = spans.Merge(merged)) {
        image.Failure = FaultText(path, fault);
        return image;
    }
    // Reached, for instance, by an ELF file with no loadable segment that holds file bytes.
    if (merged.empty()) {
        image.Failure = Fill(Tr("the image {1} gives no bytes: an empty image is not sent"), {path});
        return image;
    }
    PlaceSpans(request, merged, image);
    return image;
}

std::optional<uint64_t> ParseAddress(std::string_view text) {
    int radix = 10;
    // Needing more than two characters keeps "0x" alone decimal, and it is then refused at its
    // 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        radix = 16;
    }
    // At most 20 digits are allowed, so longer input is refused even when it is all leading zeros.
    if (text.empty() || text.size() > 20) return {};
    uint64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) return {};
        // Refused before multiplying when the result would pass 2^64-1. "18446744073709551615" is
        // accepted, while "18446744073709551616" fails at its last digit because
        // 1844674407370955161 exceeds (2^64-1-6)/10.
        if (value > (UINT64_MAX - uint64_t(digit)) / uint64_t(radix)) return {};
        value = value * uint64_t(radix) + uint64_t(digit);
    }
    return value;
}

std::optional<uint64_t> BuiltInImageBase() {
#ifdef QV_DEFAULT_IMAGE_BASE
    // QV_DEFAULT_IMAGE_BASE must expand to a string; text that ParseAddress refuses yields no
    // base, as if none were built in.
    return ParseAddress(QV_DEFAULT_IMAGE_BASE);
#else
    return {};
#endif
}

std::string DescribeImage(const std::string& path, const TFirmwareImage& image) {
    const std::string format = FormatName(image.Format), given = std::to_string(image.GivenBytes),
                      area = std::to_string(image.Bytes.size());
    const bool padded = image.GivenBytes < image.Bytes.size();
    std::string text;
    if (image.Format == TImageFormat::Raw) {
        text = padded
                   ? Fill(Tr("Image: {1}, {2}, {3} bytes, padded with 0xFF to {4} bytes."), {path, format, given, area})
                   : Fill(Tr("Image: {1}, {2}, {3} bytes."), {path, format, given});
    } else {
        constexpr size_t shown = 8;
        std::string spans;
        // At most eight ranges are listed, each up to its last address inclusive; with ten ranges
        // the text ends "and 2 more spans".
        for (size_t i = 0; i < image.Ranges.size() && i < shown; ++i) {
            const TImageRange& r = image.Ranges[i];
            spans += (i ? ", " : "") + AddressText(r.Address) + "-" + AddressText(r.Address + r.Bytes - 1);
        }
        if (image.Ranges.size() > shown)
            spans = Fill(Tr("{1} and {2} more spans"), {spans, std::to_string(image.Ranges.size() - shown)});
        const std::string base = AddressText(image.Base);
        text = padded ? Fill(Tr("Image: {1}, {2}, {3} bytes at {4}, padded with 0xFF to {5} bytes, the image area "
                                "from {6}."),
                             {path, format, given, spans, area, base})
                      : Fill(Tr("Image: {1}, {2}, {3} bytes at {4}, the image area from {5}."),
                             {path, format, given, spans, base});
    }
    // The CRC and SHA-256 cover all of Bytes, 0xFF padding included, not just the bytes the file
    // gave.
    return text + "\n" +
           Fill(Tr("Image: CRC-16/MODBUS {1}, SHA-256 {2}."),
                {CrcText(ModbusCrc(image.Bytes)), Sha256Hex(image.Bytes)}) +
           "\n";
}
