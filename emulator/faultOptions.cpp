/*
 * Keeps the emulator's fault options in one static table, built on first use, and derives both the
 * usage text and the lookup by name from it. OptionUsage pads each option's name and value out to
 * a fixed column and starts each later help line in that same column, so every option's help lines
 * up under the others.
 */
#include "faultOptions.h"

#include <cstring>

const std::vector<TFaultOption>& FaultOptions() {
    using F = TDeviceFaults;
    // Built once, on the first call; FindFaultOption hands out pointers into this vector, which
    // stay valid because it lives until the program ends.
    static const std::vector<TFaultOption> options = {
        {"--no-answer", "", "never answer \"VERS\"", &F::NoAnswer},
        {"--id-word", "WORD", "identify with WORD instead of QUARNELVISK", &F::IdWord},
        {"--no-spaces", "", "version reply without spaces", &F::NoSpaces},
        {"--wrong-crc", "K", "wrong CRC in the acknowledgement of block K", &F::WrongCrcAt},
        {"--swap-crc", "K", "CRC bytes swapped in the acknowledgement of block K", &F::SwapCrcAt},
        {"--split-ack", "K", "acknowledgement of block K in two chunks, 100 ms apart", &F::SplitAckAt},
        {"--half-ack", "K", "only the first byte of the acknowledgement of block K, then silence", &F::HalfAckAt},
        {"--extra-byte", "K", "one byte too many after the acknowledgement of block K", &F::ExtraByteAt},
        {"--silent-after", "K", "no answer from block K on", &F::SilentAfter},
        {"--hangup-after", "K", "hang up the line after block K", &F::HangupAfter},
        {"--hangup-in", "K", "hang up the line halfway through block K (0: on \"VERS\")", &F::HangupIn},
        {"--lowercase-fz", "", "final acknowledgement ends in \"fz\"", &F::LowercaseFz},
        {"--plain-final", "", "acknowledge the last block like any other", &F::PlainFinal},
        {"--early-fz", "K", "final acknowledgement (\"FZ\") at block K, before the image area ends", &F::EarlyFinalAt},
        {"--controls-in-name", "", "the device name holds an escape sequence and control bytes", &F::ControlsInName},
        {"--garbage", "N", "N garbage bytes, a chunk of their own, before the version reply", &F::GarbageBeforeReply},
        {"--flood", "K", "answer block K (0: the version request) with 4096 bytes", &F::FloodAt},
        {"--after-start", "TEXT",
         "send TEXT once \"PUSK\" has come (a late reply the host must not take for a failed upload)", &F::AfterStart},
    };
    return options;
}

std::string OptionUsage(const char* name, const char* value, const char* help) {
    constexpr size_t helpColumn = 23;
    std::string left = "  " + std::string(name) + (*value ? " " + std::string(value) : "");
    // Leaves at least one space before the help: "  --wrong-crc K" (15 characters) is padded to
    // 23, while a left part of 23 or more just gets one space and pushes its help to the right.
    left.resize(std::max(left.size() + 1, helpColumn), ' ');
    std::string text;
    for (const char* line = help;;) {
        const char* end = std::strchr(line, '\n');
        // The first line follows the name and value; each later line, split at '\n', starts after
        // 23 spaces.
        text += (text.empty() ? left : std::string(helpColumn, ' ')) +
                std::string(line, end ? size_t(end - line) : std::strlen(line)) + "\n";
        if (!end) return text;
        line = end + 1;
    }
}

std::string FaultUsage() {
    std::string text;
    for (const TFaultOption& o : FaultOptions()) text += OptionUsage(o.Name, o.Value, o.Help);
    return text;
}

const TFaultOption* FindFaultOption(const std::string& name) {
    // Exact, case-sensitive match against each name in table order; the first hit wins.
    for (const TFaultOption& o : FaultOptions())
        if (name == o.Name) return &o;
    return nullptr;
}
