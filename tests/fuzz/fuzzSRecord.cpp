// The S-record reader on any text; the writer's files read back exactly.
#include "image/sRecord.h"
#include "tests/fuzz/fuzzImageRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As srec_cat ends it: the count record last, no termination record.
    const auto counted = [](const std::string& text) { return text.substr(0, text.rfind("S7")); };
    return FuzzImageRecords(data, size, WriteSRecord, ReadSRecord, counted);
}
