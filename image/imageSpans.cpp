/*
 * Collects byte spans from the image readers and joins them. Add and AddByte append in file order.
 * Merge sorts by address, joins overlapping or touching spans, and refuses a second, different
 * byte for one address. AddressText and ByteText format addresses and bytes for messages.
 */
#include "imageSpans.h"

#include <algorithm>
#include <cstdio>

#include "base/messageCatalog.h"

std::string AddressText(uint64_t address) {
    char text[24];
    // Addresses up to 32 bits get eight hex digits and wider ones sixteen, so 0x1234 shows as
    // 0x00001234.
    if (address <= 0xFFFFFFFFu)
        std::snprintf(text, sizeof(text), "0x%08llX", static_cast<unsigned long long>(address));
    else
        std::snprintf(text, sizeof(text), "0x%016llX", static_cast<unsigned long long>(address));
    return text;
}

std::string ByteText(char byte) {
    char text[8];
    std::snprintf(text, sizeof(text), "0x%02X", unsigned(uint8_t(byte)));
    return text;
}

void TImageSpans::Add(uint64_t address, std::string bytes, std::string where) {
    if (bytes.empty()) return;
    spans_.push_back({address, std::move(bytes), std::move(where)});
}

void TImageSpans::AddByte(uint64_t address, char byte, const std::string& where) {
    // Bytes that follow on from the last span with the same Where extend it; a new Where starts a
    // new span even at a contiguous address.
    if (!spans_.empty() && spans_.back().Where == where && spans_.back().End() == address) {
        spans_.back().Bytes += byte;
        return;
    }
    spans_.push_back({address, std::string(1, byte), where});
}

TImageFault TImageSpans::Merge(std::vector<TImageSpan>& merged) const {
    merged.clear();
    std::vector<const TImageSpan*> order;
    order.reserve(spans_.size());
    for (const TImageSpan& span : spans_) order.push_back(&span);
    // Stable: of two spans at one address the file's earlier one comes first.
    std::stable_sort(order.begin(), order.end(),
                     [](const TImageSpan* a, const TImageSpan* b) { return a->Address < b->Address; });
    for (const TImageSpan* span : order) {
        // A span beginning exactly at the last End is joined with nothing shared.
        if (merged.empty() || span->Address > merged.back().End()) {
            merged.push_back(*span);
            continue;
        }
        // Sorted by start, so a span can only meet the last joined one.
        TImageSpan& last = merged.back();
        // Example: last covers 0x100-0x10F and a 16-byte span starts at 0x108, so they share 8
        // bytes from offset 8. If those match, the span's last 8 bytes are appended and last runs
        // to 0x117.
        const uint64_t shared = std::min(last.End(), span->End()) - span->Address;
        const size_t offset = size_t(span->Address - last.Address);
        for (uint64_t i = 0; i < shared; ++i) {
            if (last.Bytes[offset + i] == span->Bytes[i]) continue;
            const uint64_t address = span->Address + i;
            // The earlier giver of that byte, for the message.
            std::string first = Tr("another record");
            for (const TImageSpan* other : order) {
                if (other == span) break;
                // Ends on the last span before this one, in sorted order, that covers the address.
                if (other->Address <= address && address < other->End()) first = other->Where;
            }
            return {span->Where, address,
                    Fill(Tr("gives {1} where {2} gave {3}"),
                         {ByteText(span->Bytes[i]), first, ByteText(last.Bytes[offset + i])})};
        }
        if (span->End() > last.End()) last.Bytes.append(span->Bytes, size_t(shared), std::string::npos);
    }
    return {};
}
