/*
 * Turns session results into terminal texts. Window captions become trimmed lines, and a failed
 * transfer gets its detail from the port's loss, a watchdog timeout or a wrong reply. A silent
 * probe is explained as a run-on reply, a port that would not open or a lost port. An interruption
 * gets its warning according to whether the upload had begun.
 */
#include "sessionTexts.h"

#include "base/cp1251.h"
#include "base/hexText.h"
#include "console/windowTexts.h"

void SayCaption(const TTextOutput& say, const std::string& caption) {
    size_t start = 0;
    // Looping while start is at most the size makes a trailing "\r\n" yield a final empty line.
    // "A\r\n  B" gives "A", then start 3 and "B", then start 8 ends the loop.
    while (start <= caption.size()) {
        size_t end = caption.find("\r\n", start);
        if (end == std::string::npos) end = caption.size();
        std::string line = caption.substr(start, end - start);
        // Only leading blanks go; an all-blank line becomes empty.
        line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '));
        say(WindowTextSaid(line) + "\n");
        start = end + 2;
    }
}

TMessage FailureDetail(const TData& error, const std::string& loss, const TZelComAsync& port) {
    // A lost port outranks any error value.
    if (!loss.empty()) return Text("the port went away: {1}", {{loss, Tr(loss)}});
    // An integer error is the watchdog's timeout: an empty partial reply means silence, otherwise
    // the bytes that did arrive are shown in hex.
    if (error.Tag() == TypeInt) {
        const std::string came = port.UnfinishedReply();
        if (came.empty()) return Text("the device stopped answering (no reply for 3 watchdog ticks)");
        return Text(
            "the device's reply stopped short: {1} of the {2} bytes awaited came ({3} hexadecimal), then no more "
            "for 3 watchdog ticks",
            {std::to_string(came.size()), std::to_string(port.UnfinishedOf()), BytesToHex(came)});
    }
    const std::string reply = ToString(error);
    if (reply.empty()) return Text("the device's reply was empty");
    // A flood of bytes is not for a terminal line: its start tells enough.
    constexpr size_t shown = 64;  // hex digits: 32 bytes
    // The reply is hex text, two digits a byte, so a 100-digit reply is reported as 50 bytes with
    // its first 64 digits.
    if (reply.size() > shown)
        return Text("the device replied {1} bytes, beginning {2} (hexadecimal), not the expected acknowledgement",
                    {std::to_string(reply.size() / 2), reply.substr(0, shown)});
    return Text("the device replied {1} (hexadecimal), not the expected acknowledgement", {reply});
}

TNoDevice WhyNoDevice(const std::string& port, uint64_t ranOn, uint64_t readBefore, bool probeEnded,
                      const TZelComAsync& serial) {
    // Checked in order: run-on reply, port that would not open, lost port; the empty result keeps
    // TNoDevice's defaults, FlashNoDevice with no detail.
    if (ranOn != 0)
        return {FlashNoDevice, Text("the reply to VERS did not end: {1} more bytes followed its first {2} bytes "
                                    "without a pause, and a device of the family answers in one short reply",
                                    {std::to_string(ranOn), std::to_string(readBefore)})};
    if (probeEnded && !serial.Opened())
        return {FlashPortUnavailable, Text("{1} could not be opened: {2}", {port, serial.OpenFailure()})};
    if (const std::string loss = serial.LossReason(); !loss.empty())
        return {FlashNoDevice, Text("{1} went away: {2}", {port, {loss, Tr(loss)}})};
    return {};
}

TInterruption InterruptionOf(bool uploadBegun) {
    // Before the upload the device is untouched; after it began, the unit must be power-cycled.
    if (!uploadBegun)
        return {Tr("Interrupted: the port is closed; no upload had begun."),
                Text("interrupted before a device answered")};
    // The bootloader waits for the rest of its image and answers nothing
    // else until it starts again.
    return {Tr("Interrupted: the port is closed, the upload did not finish. Switch the unit off and on before "
               "flashing it again."),
            Text("interrupted before the upload finished")};
}
