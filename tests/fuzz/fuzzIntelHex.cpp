// The Intel HEX reader on any text; the writer's files read back exactly.
#include "image/intelHex.h"
#include "tests/fuzz/fuzzImageRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Intel HEX has one ending only.
    const auto same = [](const std::string& text) { return text; };
    return FuzzImageRecords(data, size, WriteIntelHex, ReadIntelHex, same);
}
