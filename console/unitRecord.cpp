/*
 * Turns one flashing session into a line of the factory's record file and names its outcome.
 * UtcNow stamps the session. OutcomeName gives the English outcome the record stores, and
 * OutcomeSaid gives the translated one for the terminal. ParseStatusLine splits the device's
 * status line into name and version. TUnitRecordFile opens its target once; Write, called from the
 * sessions' threads, turns each record into compact JSON and appends it under a mutex. Between
 * writes, newLineFirst_ carries whether the next record must first end a cut line, and failed_
 * remembers any lost record.
 */
#include "unitRecord.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "base/cp1251.h"
#include "base/modbusCrc.h"
#include "base/toolVersion.h"
#include "platform/terminal.h"

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Milliseconds past the whole second shown in the seconds field: 123 ms past a second ends the
    // text in ".123Z".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &seconds);
#else
    gmtime_r(&seconds, &utc);
#endif
    // Room for any int in every field, so nothing is ever cut.
    char text[96];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(ms));
    return text;
}

// Statuses 129 to 159 are the shell's 128 plus a signal number, so all of them name "interrupted".
// For example, 130 gives "interrupted", while 200 gives "error 200", which the records keep
// untranslated.
std::string OutcomeName(int exit) {
    switch (exit) {
        case 0: return TrLater("updated");
        case 1: return TrLater("transfer failed");
        case 2: return TrLater("no device");
        case 3: return TrLater("port unavailable");
        default: return exit > 128 && exit < 160 ? TrLater("interrupted") : "error " + std::to_string(exit);
    }
}

std::string OutcomeSaid(int exit) {
    // This is the same range as OutcomeName's named cases, so only texts marked there for
    // translation go through Tr; any other status is rebuilt from the catalog's own error text.
    if ((exit >= 0 && exit <= 3) || (exit > 128 && exit < 160)) return Tr(OutcomeName(exit));
    return Fill(Tr("error {1}"), {std::to_string(exit)});
}

bool ParseStatusLine(const std::string& line, std::string& name, std::string& version) {
    const std::string_view prefix = "Устройство: "_w;
    const std::string_view middle = "   Текущая версия ПО: "_w;
    // Both markers are compared as raw bytes, in the encoding the line arrives in. Name is
    // everything between them and version everything after the second; either may be empty.
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    const size_t at = line.find(middle, prefix.size());
    if (at == std::string::npos) return false;
    name = line.substr(prefix.size(), at - prefix.size());
    version = line.substr(at + middle.size());
    return true;
}

bool TUnitRecordFile::Open(const std::string& path, std::string& failure) {
    path_ = path;
    // The standard output is not owned (own_ stays false), so the destructor leaves it open, and
    // it gets no check for a cut last line.
    if (path == "-") {
        file_ = stdout;
        return true;
    }
    // Mode a+ puts every write at the end whatever the position, and still allows the one-byte
    // read below.
    file_ = std::fopen(path.c_str(), "a+b");
    if (!file_) {
        failure = Fill(Tr("cannot write the records to {1}: {2}"), {path, std::strerror(errno)});
        return false;
    }
    own_ = true;
    // Unbuffered: a record reaches the file in one write, and one that
    // failed is not written again, glued to the next, when a buffer flushes.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    // A file cut mid-line (a full disk, a crash) gets its line ended first.
    if (std::fseek(file_, -1, SEEK_END) == 0) newLineFirst_ = std::fgetc(file_) != '\n';
    // An update stream needs a positioning call between the read above and the first write. An
    // empty file, where the seek before fails, leaves newLineFirst_ false.
    std::fseek(file_, 0, SEEK_END);
    return true;
}

TUnitRecordFile::~TUnitRecordFile() {
    if (own_ && file_) std::fclose(file_);
}

bool TUnitRecordFile::Write(const TUnitRecord& r) {
    // With no file opened, records are not kept; that is no loss, so the caller sees success.
    if (!file_) return true;
    // Built before the lock is taken, so only the write itself is serialised. A missing image
    // file, trace or station number becomes JSON null. Seconds are rounded to milliseconds:
    // 12.34567 gives llround(12345.67) = 12346, written as 12.346.
    const nlohmann::ordered_json record = {
        {"time", r.Time},
        {"port", r.Port},
        // What the device sent, readable: its bytes are Windows-1251.
        {"device", cp1251::ToUtf8(r.DeviceName)},
        {"version", cp1251::ToUtf8(r.DeviceVersion)},
        {"image_bytes", r.ImageBytes},
        {"image_crc", CrcText(r.ImageCrc)},
        {"image_file", r.ImageFile.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(r.ImageFile)},
        {"image_format", r.ImageFormat},
        {"image_sha256", r.ImageSha256},
        {"outcome", OutcomeName(r.Exit)},
        {"exit", r.Exit},
        {"detail", r.Detail},
        {"seconds", double(std::llround(r.Seconds * 1000)) / 1000},
        {"blocks_acknowledged", r.BlocksAcknowledged},
        {"tool_version", ToolVersion()},
        {"trace", r.TraceFile.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(r.TraceFile)},
        {"usb_vendor", r.UsbVendor},
        {"usb_product", r.UsbProduct},
        {"serial", r.Serial},
        {"location", r.Location},
        {"station", r.Station},
        {"unit", r.Unit < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(r.Unit)},
        {"passed", r.Passed < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(r.Passed)},
        {"failed", r.Failed < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(r.Failed)},
    };
    // Invalid UTF-8 (a port path, say) is replaced rather than thrown over.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard<std::mutex> guard(lock_);
    const std::string text = (newLineFirst_ ? "\n" : "") + line;
    // Cleared so that a failure which sets no errno adds no stale reason to the message.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
    // Whatever part of a failed record got out, the next begins a line.
    newLineFirst_ = !written;
    if (!written) {
        // Atomic, so Failed can read it without taking the lock.
        failed_ = true;
        const int error = errno;
        std::string what = Fill(Tr("quarnelvisk-flash: the record of {1} could not be written to {2}"),
                                {r.Port, path_ == "-" ? Tr("the standard output") : path_});
        if (error != 0) what += std::string(": ") + std::strerror(error);
        platform::WriteError(what + "\n");
    }
    return written;
}
