/*
 * Reads ELF files into address spans and writes spans back out as ELF. ReadElfImage checks the
 * identification bytes and picks the 32- or 64-bit field offsets from a TElfLayout. It reads every
 * header field through a TElfReader, in the file's byte order. Each loadable program header with
 * file bytes becomes one span at its physical address, named by its index. WriteElfImage uses Put
 * to write a header, then one program header per span, then the spans' bytes.
 */
#include "elfImage.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/messageCatalog.h"

namespace {
constexpr uint32_t LoadSegment = 1;         // PT_LOAD
constexpr uint16_t ExtendedCount = 0xFFFF;  // PN_XNUM: the count is in section header 0
// WriteElfImage adds this only to the virtual addresses and the entry point. Physical addresses
// stay as given, and ReadElfImage takes addresses from the physical field.
constexpr uint64_t VirtualOffset = 0x20000000;

// Where the fields of one class lie, in the file header and a program header.
struct TElfLayout {
    size_t Word;  // bytes of an address or offset
    uint64_t HeaderSize, PhOff, PhEntSize, PhNum;
    uint64_t EntrySize, Type, Offset, VAddr, PAddr, FileSize, MemSize, Flags, Align;
};
// In ELF64 the flags sit at 4, right after the type, while ELF32 keeps them at 24, after the
// memory size.
constexpr TElfLayout Elf32 = {4, 52, 28, 42, 44, 32, 0, 4, 8, 12, 16, 20, 24, 28};
constexpr TElfLayout Elf64 = {8, 64, 32, 54, 56, 56, 0, 8, 16, 24, 32, 40, 4, 48};

// Fields of the file in its own byte order; nothing is read outside it.
class TElfReader {
public:
    TElfReader(std::string_view file, bool bigEndian) : file_(file), big_(bigEndian) {}
    // Compares with the room left after offset instead of adding, so a huge offset cannot wrap: in
    // a 100-byte file Holds(96, 8) fails because 8 > 4.
    bool Holds(uint64_t offset, uint64_t size) const { return offset <= file_.size() && size <= file_.size() - offset; }
    // Zero for a field outside the file; the callers check the extent first.
    uint64_t Field(uint64_t offset, size_t width) const {
        if (!Holds(offset, width)) return 0;
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i) {
            // Builds the value most significant byte first. Big-endian takes the bytes in file
            // order and little-endian from the last one back, so little-endian bytes 34 12 give
            // 0x1234.
            const uint64_t byte = uint8_t(file_[size_t(offset) + (big_ ? i : width - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }

private:
    std::string_view file_;
    bool big_;
};

void Put(std::string& out, uint64_t offset, uint64_t value, size_t width, bool bigEndian) {
    // Byte i of value, least significant first, goes to position i for little-endian or width-1-i
    // for big-endian. Only the low width bytes are written, and out must already reach
    // offset+width.
    for (size_t i = 0; i < width; ++i) out[size_t(offset) + (bigEndian ? width - 1 - i : i)] = char(value >> (8 * i));
}

TImageFault WholeFile(std::string what) { return {"", {}, std::move(what)}; }
}  // namespace

TImageFault ReadElfImage(std::string_view file, TImageSpans& spans) {
    constexpr char magic[] = {'\x7F', 'E', 'L', 'F'};
    // The magic is cut to the file's length, so an empty file, or one under four bytes that starts
    // like ELF, passes here and is refused as too short.
    if (file.substr(0, 4) != std::string_view(magic, 4).substr(0, file.size()))
        return WholeFile(Tr("not an ELF file: it does not start with 0x7F 'E' 'L' 'F'"));
    if (file.size() < 16) return WholeFile(Tr("the file is too short for an ELF header"));
    const uint8_t elfClass = uint8_t(file[4]), encoding = uint8_t(file[5]);
    if (elfClass != 1 && elfClass != 2) return WholeFile(Fill(Tr("unknown ELF class {1}"), {std::to_string(elfClass)}));
    if (encoding != 1 && encoding != 2)
        return WholeFile(Fill(Tr("unknown ELF data encoding {1}"), {std::to_string(encoding)}));
    const TElfLayout& layout = elfClass == 2 ? Elf64 : Elf32;
    const std::string name = elfClass == 2 ? "ELF64" : "ELF32";
    if (file.size() < layout.HeaderSize) return WholeFile(Fill(Tr("the file is too short for an {1} header"), {name}));

    const TElfReader elf(file, encoding == 2);
    const uint64_t tableOffset = elf.Field(layout.PhOff, layout.Word);
    const uint64_t entrySize = elf.Field(layout.PhEntSize, 2);
    const uint64_t count = elf.Field(layout.PhNum, 2);
    if (count == ExtendedCount)
        return WholeFile(Tr("extended program header numbering (e_phnum 0xFFFF) is not supported"));
    if (count == 0) return {};
    // Longer entries are accepted: entries are stepped by the declared size, and fields are read
    // at the standard offsets within each one.
    if (entrySize < layout.EntrySize)
        return WholeFile(
            Fill(Tr("program header entries of {1} bytes are smaller than the {2} of an {3} program header"),
                 {std::to_string(entrySize), std::to_string(layout.EntrySize), name}));
    // Both below 2^16, so the product cannot overflow.
    if (!elf.Holds(tableOffset, count * entrySize))
        return WholeFile(
            Fill(Tr("the program header table ({1} entries at offset {2}) lies outside the file of {3} bytes"),
                 {std::to_string(count), std::to_string(tableOffset), std::to_string(file.size())}));

    const uint64_t top = elfClass == 2 ? std::numeric_limits<uint64_t>::max() : 0xFFFFFFFFu;
    // Program headers may name the same file bytes many times over: what they
    // add up to is bounded, far above any image, so that no file makes the
    // reader take gigabytes.
    constexpr uint64_t mostLoadable = uint64_t(256) << 20;
    uint64_t loadable = 0;
    for (uint64_t index = 0; index < count; ++index) {
        const uint64_t entry = tableOffset + index * entrySize;
        const uint64_t fileSize = elf.Field(entry + layout.FileSize, layout.Word);
        // Skipped entries keep their index, so "segment 3" names the fourth program header; the
        // physical address, not the virtual one, places the bytes.
        if (elf.Field(entry + layout.Type, 4) != LoadSegment || fileSize == 0) continue;
        const uint64_t offset = elf.Field(entry + layout.Offset, layout.Word);
        const uint64_t address = elf.Field(entry + layout.PAddr, layout.Word);
        const std::string where = Fill(Tr("segment {1}"), {std::to_string(index)});
        if (!elf.Holds(offset, fileSize))
            return {where, address,
                    Fill(Tr("its {1} bytes at offset {2} lie outside the file of {3} bytes"),
                         {std::to_string(fileSize), std::to_string(offset), std::to_string(file.size())})};
        // For ELF64 the end itself must fit in 64 bits, as spans keep it.
        const bool wraps = elfClass == 2 ? fileSize > top - address : fileSize - 1 > top - address;
        if (wraps)
            return {where, address,
                    Fill(Tr("its {1} bytes run past the top of the {2}-bit address space"),
                         {std::to_string(fileSize), elfClass == 2 ? "64" : "32"})};
        loadable += fileSize;
        if (loadable > mostLoadable)
            return {where, address,
                    Tr("the loadable segments up to this one hold over 256 MiB: no image is that large")};
        spans.Add(address, std::string(file.substr(size_t(offset), size_t(fileSize))), where);
    }
    return {};
}

std::string WriteElfImage(const std::vector<TImageSpan>& segments, bool is64, bool bigEndian) {
    const TElfLayout& layout = is64 ? Elf64 : Elf32;
    const size_t word = layout.Word;
    const uint64_t tableOffset = layout.HeaderSize;
    // Header, table and data lie back to back: with two ELF32 segments the data starts at 52 +
    // 2*32 = 116, and the second segment at 116 plus the first one's size.
    uint64_t dataOffset = tableOffset + segments.size() * layout.EntrySize;
    // Zero-filled, so every field not written below stays zero, the machine and section header
    // fields among them.
    std::string out(size_t(dataOffset), '\0');
    out[0] = '\x7F';
    out[1] = 'E';
    out[2] = 'L';
    out[3] = 'F';
    out[4] = char(is64 ? 2 : 1);
    out[5] = char(bigEndian ? 2 : 1);
    // EV_CURRENT, ET_EXEC, e_version, and the entry at the first segment.
    out[6] = 1;
    Put(out, 16, 2, 2, bigEndian);
    Put(out, 20, 1, 4, bigEndian);
    Put(out, 24, segments.empty() ? 0 : segments[0].Address + VirtualOffset, word, bigEndian);
    Put(out, layout.PhOff, tableOffset, word, bigEndian);
    Put(out, layout.HeaderSize - 12, layout.HeaderSize, 2, bigEndian);  // e_ehsize
    Put(out, layout.PhEntSize, layout.EntrySize, 2, bigEndian);
    Put(out, layout.PhNum, segments.size(), 2, bigEndian);
    for (size_t i = 0; i < segments.size(); ++i) {
        const uint64_t entry = tableOffset + i * layout.EntrySize;
        const uint64_t size = segments[i].Bytes.size();
        Put(out, entry + layout.Type, LoadSegment, 4, bigEndian);
        Put(out, entry + layout.Offset, dataOffset, word, bigEndian);
        Put(out, entry + layout.VAddr, segments[i].Address + VirtualOffset, word, bigEndian);
        Put(out, entry + layout.PAddr, segments[i].Address, word, bigEndian);
        Put(out, entry + layout.FileSize, size, word, bigEndian);
        Put(out, entry + layout.MemSize, size, word, bigEndian);
        Put(out, entry + layout.Flags, 5, 4, bigEndian);  // PF_R | PF_X
        Put(out, entry + layout.Align, 1, word, bigEndian);
        dataOffset += size;
    }
    // Appended in the same order in which dataOffset was advanced, so each program header's offset
    // points at its own bytes.
    for (const TImageSpan& segment : segments) out += segment.Bytes;
    return out;
}
