// What the record format fuzzers share: the reader on any text, and bytes at
// an address the input chose, written and read back, coming back the same;
// also as other tools end the same file: with DOS end-of-file bytes after
// it, and as the format's other ending makes it (endedOtherwise).
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/imageSpans.h"

template <typename TWriter, typename TReader, typename TEnding>
int FuzzImageRecords(const uint8_t* data, size_t size, TWriter writer, TReader reader, TEnding endedOtherwise) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    TImageSpans spans;
    std::vector<TImageSpan> merged;
    if (!reader(input, spans)) (void)spans.Merge(merged);

    if (size < 4) return 0;
    const std::string bytes = input.substr(4);
    uint64_t address = uint64_t(data[0]) << 24 | uint64_t(data[1]) << 16 | uint64_t(data[2]) << 8 | data[3];
    address = std::min(address, (uint64_t(1) << 32) - bytes.size());
    const std::string written = writer(uint32_t(address), bytes);
    for (const std::string& text : {written, written + "\x1A\r\n\x1A", endedOtherwise(written)}) {
        TImageSpans back;
        merged.clear();
        if (reader(text, back) || back.Merge(merged)) std::abort();
        if (bytes.empty() ? !merged.empty()
                          : merged.size() != 1 || merged[0].Address != address || merged[0].Bytes != bytes)
            std::abort();
    }
    return 0;
}
