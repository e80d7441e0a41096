/*
 * Writes a unit's exchange with the device as a timed text trace. Wire and WatchdogTick come from
 * any thread and take lock_; they queue each event in due_ in the order the exchange asked for it.
 * A write stays pending until its Written event comes and holds everything behind it; TakeDue then
 * hands the entries in order to Take. Take merges consecutive writes into written_ and cuts them
 * into image blocks once the first nonzero awaited length starts the upload. Lines stay in kept_
 * until Keep opens the file, and End drains the queue, writes the outcome and closes.
 */
#include "wireTrace.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "base/bootloaderProtocol.h"
#include "base/hexText.h"
#include "base/modbusCrc.h"
#include "base/toolVersion.h"
#include "platform/terminal.h"

namespace {

const char* FramingName(platform::TFraming framing) {
    switch (framing) {
        case platform::TFraming::Length: return "awaited length reached";
        case platform::TFraming::Quiet: return "line quiet";
        case platform::TFraming::Unended: return "handed on unended";
        case platform::TFraming::LineDown: return "line down";
    }
    // Reached only for a value outside the four named framings.
    return "?";
}

// The bytes in hexadecimal, and as text too where they are all printable.
std::string Shown(std::string_view bytes) {
    // Empty bytes get no text part, and a single unprintable byte drops it for the whole run: "OK"
    // gives its hex plus "OK" in quotes, while "OK\r" gives only the hex.
    bool text = !bytes.empty();
    for (const char c : bytes) text = text && std::isprint(static_cast<unsigned char>(c));
    return BytesToHex(bytes) + (text ? " \"" + std::string(bytes) + "\"" : "");
}

}  // namespace

TWireTrace::~TWireTrace() {
    if (file_) std::fclose(file_);
}

void TWireTrace::Begin(const std::string& path, const std::string& port, int unit, size_t imageBlocks) {
    std::lock_guard<std::mutex> guard(lock_);
    path_ = path;
    imageBlocks_ = imageBlocks;
    start_ = std::chrono::steady_clock::now();
    // The unit is named only when positive, matching the 0-for-none rule of TraceFileName.
    Put("# quarnelvisk-flash " + std::string(ToolVersion()) + ", port " + port +
        (unit > 0 ? ", unit " + std::to_string(unit) : std::string()) + "\n");
    Put("# ms since the start; -> written, <- read; bytes, then what they are\n");
}

std::string TWireTrace::Keep() {
    std::lock_guard<std::mutex> guard(lock_);
    // A second Keep returns the same path without reopening. An empty path means the trace was
    // never begun, or an earlier Keep failed and cleared it.
    if (file_) return path_;
    if (path_.empty()) return "";
    // Mode w empties an existing file; the lines kept so far are then written ahead of everything
    // later.
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_) {
        platform::WriteError("quarnelvisk-flash: cannot write the trace " + path_ + ": " + std::strerror(errno) + "\n");
        // Cleared so that Begun turns false and Put drops later lines instead of piling them up in
        // memory.
        path_.clear();
        kept_.clear();
        return "";
    }
    std::fputs(kept_.c_str(), file_);
    kept_.clear();
    return path_;
}

void TWireTrace::Put(const std::string& text) {
    // With neither a file nor a path, the text is dropped.
    if (file_)
        std::fputs(text.c_str(), file_);
    else if (!path_.empty())
        kept_ += text;
}

double TWireTrace::Now() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

std::string TWireTrace::Format(double ms, const char* arrow, size_t count, const std::string& text) {
    char start[48];
    // Fixed widths keep the columns aligned: 1234.5678 ms, "->" and 7 bytes give "    1234.568 ->
    // 7  " before the text.
    std::snprintf(start, sizeof start, "%12.3f %s %5zu  ", ms, arrow, count);
    return start + text + "\n";
}

void TWireTrace::Line(double ms, const char* arrow, size_t count, const std::string& text) {
    Put(Format(ms, arrow, count, text));
}

void TWireTrace::FlushWritten() {
    if (written_.empty()) return;
    // A call traces only one block, so each block gets its own line. Its acknowledgement comes
    // from the CRC running over all blocks so far, and the bytes past the block stay in written_
    // for the next call.
    if (uploading_ && blocks_ < imageBlocks_ && written_.size() >= protocol::BlockSize) {
        // A block of the image: the device answers with the running CRC.
        const std::string_view block = std::string_view(written_).substr(0, protocol::BlockSize);
        crc_ = ModbusCrc(block, crc_);
        ++blocks_;
        const std::string ack =
            blocks_ == imageBlocks_ ? protocol::FinalAcknowledgement(crc_) : protocol::Acknowledgement(crc_);
        Line(writtenAt_, "->", block.size(),
             "block " + std::to_string(blocks_) + "/" + std::to_string(imageBlocks_) + ", acknowledgement due " +
                 BytesToHex(ack) + ": " + BytesToHex(block));
        written_.erase(0, protocol::BlockSize);
    } else {
        // Outside the upload, or for a run shorter than a block, the whole run becomes one line.
        Line(writtenAt_, "->", written_.size(), Shown(written_));
        written_.clear();
    }
    // Lines that Say held while the run was being written come right after it.
    Put(heldLine_);
    heldLine_.clear();
}

void TWireTrace::Wire(const TWireEvent& event) {
    std::lock_guard<std::mutex> guard(lock_);
    const double ms = Now();
    switch (event.Kind) {
        case TWireEvent::Writing:
            // A write starts pending. The queue's front was already pending or the queue was
            // empty, so nothing can be taken and TakeDue is skipped.
            due_.push_back({.Kind = TEntry::Write, .Ms = ms, .WriteNumber = event.Write, .Pending = true});
            return;
        case TWireEvent::Written:
            // Only the first still-pending entry with this write number is completed; a Written
            // that matches none changes nothing. The entry's time becomes the moment its bytes
            // went.
            for (TEntry& entry : due_) {
                if (entry.Kind != TEntry::Write || entry.WriteNumber != event.Write || !entry.Pending) continue;
                entry.Ms = ms;
                entry.Bytes = event.Bytes;
                entry.Pending = false;
                break;
            }
            break;
        case TWireEvent::Read:
            due_.push_back({.Kind = TEntry::Read,
                            .Ms = ms,
                            .Bytes = std::string(event.Bytes),
                            .Framing = event.Framing,
                            .GivenUp = event.GivenUp});
            break;
        case TWireEvent::Awaited: due_.push_back({.Kind = TEntry::Await, .Ms = ms, .Length = event.Length}); break;
    }
    TakeDue();
}

void TWireTrace::WatchdogTick() {
    std::lock_guard<std::mutex> guard(lock_);
    // Queued like the other events, so a tick told while a write is pending is traced after that
    // write.
    due_.push_back({.Kind = TEntry::Tick, .Ms = Now()});
    TakeDue();
}

// Everything up to the first write whose bytes have not been told as gone:
// what was told after it happened after it was asked for.
void TWireTrace::TakeDue() {
    while (!due_.empty() && !due_.front().Pending) {
        Take(due_.front());
        due_.pop_front();
    }
}

void TWireTrace::Take(const TEntry& entry) {
    switch (entry.Kind) {
        case TEntry::Write:
            // A write that sent nothing leaves no trace; this includes a write End released
            // without its bytes.
            if (entry.Bytes.empty()) return;
            // The run takes the time of its first write.
            if (written_.empty()) writtenAt_ = entry.Ms;
            written_ += entry.Bytes;
            while (uploading_ && blocks_ < imageBlocks_ && written_.size() >= protocol::BlockSize) FlushWritten();
            return;
        case TEntry::Await:
            awaited_ = entry.Length;
            ticks_ = 0;
            // The first nonzero awaited length starts the upload. Bytes written before it are
            // flushed as ordinary lines and are not counted as blocks.
            if (!uploading_ && entry.Length != 0) {
                // The upload begins: what was written before it is no block.
                FlushWritten();
                uploading_ = true;
            }
            Say(entry.Ms, "  ", entry.Length,
                entry.Length ? "bytes awaited" : "awaited length dropped: what came is handed on as it is");
            return;
        case TEntry::Tick:
            // Ticks are traced only while a reply is awaited, counted from 1 after each Await.
            if (awaited_ != 0)
                Say(entry.Ms, "  ", awaited_, "bytes still awaited: watchdog tick " + std::to_string(++ticks_));
            return;
        case TEntry::Read: {
            // A reply ends the wait, so later ticks stay silent until the next Await.
            awaited_ = 0;
            const std::string how =
                entry.GivenUp ? "a reply short of its length, given up" : FramingName(entry.Framing);
            Say(entry.Ms, "<-", entry.Bytes.size(), "(" + how + ") " + Shown(entry.Bytes));
            return;
        }
    }
}

void TWireTrace::Say(double ms, const char* arrow, size_t count, const std::string& text) {
    // A block of the image stays one line: what comes while it is being
    // written (a device that talks out of turn) follows it.
    if (uploading_ && !written_.empty() && blocks_ < imageBlocks_) {
        heldLine_ += Format(ms, arrow, count, text);
        return;
    }
    FlushWritten();
    Line(ms, arrow, count, text);
}

void TWireTrace::End(const std::string& outcome, const std::string& detail) {
    std::lock_guard<std::mutex> guard(lock_);
    // The port is closed by now: a write still pending never told its end.
    for (TEntry& entry : due_) entry.Pending = false;
    TakeDue();
    FlushWritten();
    char ms[32];
    std::snprintf(ms, sizeof ms, "%12.3f", Now());
    Put(ms + (" outcome: " + outcome) + (detail.empty() ? "" : ": " + detail) + "\n");
    if (file_) std::fclose(file_);
    file_ = nullptr;
    // Clearing kept_ means a trace never kept leaves neither a file nor lines in memory.
    kept_.clear();
}

std::string TraceFileName(const std::string& folder, const std::string& port, const std::string& utcTime, int unit) {
    // The port loses a leading /dev/, and any character other than a letter, digit or '-' becomes
    // '_': "/dev/tty.usbserial-1" gives "tty_usbserial-1". The time loses only its '-' and ':'.
    std::string name = port.rfind("/dev/", 0) == 0 ? port.substr(5) : port;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
    std::string time;
    for (const char c : utcTime)
        if (c != '-' && c != ':') time += c;
    // No separator is added for an empty folder or one already ending in a slash or backslash.
    const std::string separator = folder.empty() || folder.back() == '/' || folder.back() == '\\' ? "" : "/";
    return folder + separator + name + "-" + time + (unit > 0 ? "-unit" + std::to_string(unit) : "") + ".trace";
}
