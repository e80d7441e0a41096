// quarnelvisk-flash: brings a device's firmware up to date from the command
// line, with the same element network as the window program.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/modbusCrc.h"
#include "base/toolVersion.h"
#include "platform/portList.h"
#include "platform/processUse.h"
#include "platform/resources.h"
#include "platform/serialPort.h"
#include "platform/terminal.h"
#include "platform/userLanguage.h"
#include "console/flashCommandLine.h"
#include "console/flashSession.h"
#include "console/imageFile.h"
#include "image/imageSpans.h"
#include "console/multiFlash.h"
#include "console/portIdentity.h"
#include "console/portListing.h"
#include "console/stationFlash.h"
#include "console/unitRecord.h"

namespace {

// The version, and what the built-in image is: a release's firmware, or the
// generated test pattern of a build that was given none.
std::string VersionText() {
    const TImageFacts image = CurrentImageFacts("", "built-in");
    const std::string source(BuiltInImageSource());
    return "quarnelvisk-flash " + std::string(ToolVersion()) + "\n" +
           Fill(Tr("built-in image: {1}, {2} bytes, CRC-16/MODBUS {3}, SHA-256 {4}"),
                {source.empty() ? Tr("the generated test image (a test pattern, not firmware)") : source,
                 std::to_string(image.Bytes), CrcText(image.Crc), image.Sha256}) +
           "\n";
}

// A trace file is tried before any port is touched; a folder, for several
// ports or a station, is made if it is missing.
std::string PrepareTrace(TFlashRequest& request, bool severalUnits) {
    std::error_code error;
    const std::filesystem::path path(request.Trace);
    request.TraceFolder = severalUnits || std::filesystem::is_directory(path, error);
    if (request.TraceFolder) {
        std::filesystem::create_directories(path, error);
        if (!std::filesystem::is_directory(path, error))
            return Fill(Tr("--trace {1}: not a folder that can be made"), {request.Trace}) +
                   (error ? " (" + error.message() + ")" : std::string());
        return "";
    }
    std::FILE* file = std::fopen(request.Trace.c_str(), "a");
    if (!file) return Fill(Tr("cannot write the trace {1}: {2}"), {request.Trace, std::strerror(errno)});
    std::fclose(file);
    return "";
}

int UsageError(const std::string& message) {
    platform::WriteError(Fill(Tr("quarnelvisk-flash: {1} (see --help)"), {message}) + "\n");
    return FlashUsageError;
}

// The texts in the user's language, where the program carries its catalog.
void SpeakUsersLanguage() {
    std::string name = "MESSAGES_";
    for (const char c : platform::UserLanguage()) name += char(std::toupper(static_cast<unsigned char>(c)));
    if (auto catalog = platform::FindModuleResource(name, platform::ResourceTypeStream))
        UseCatalog(std::move(*catalog));
}

// The upload the command asks for: its ports found, its trace, image and
// records made ready before any port is touched, then every unit served.
int Run(TFlashCommand& command) {
    TFlashRequest& request = command.Request;
    std::vector<std::string>& ports = command.Ports;
    const bool station = command.Station;
    const TImageRequest& imageRequest = command.Image;
    // Ports named by identity are found now; a station looks again at every
    // probe, as adapters come and go.
    std::vector<platform::TPortFacts> devices;
    for (std::string& port : ports) {
        if (!IsPortIdentity(port)) continue;
        if (const std::string fault = IdentityFault(port); !fault.empty()) return UsageError(fault);
        if (station) continue;
        if (devices.empty()) devices = platform::DescribeSerialDevices();
        platform::TPortFacts found;
        std::string failure;
        if (!ResolvePortIdentity(port, devices, found, failure)) return UsageError(failure);
        port = platform::PlainPortName(found.DevicePath);
    }
    if (const std::string clash = CheckPorts(ports); !clash.empty()) return UsageError(clash);
    request.Port = ports[0];
    if (request.Station.empty()) request.Station = platform::HostName();
    if (!request.Trace.empty()) {
        const std::string failure = PrepareTrace(request, station || ports.size() > 1);
        if (!failure.empty()) return UsageError(failure);
    }
    // Checked before the port is touched; kept for the whole run.
    static TFirmwareImage image;
    if (!imageRequest.Path.empty()) {
        image = LoadImageFile(imageRequest);
        if (!image.Failure.empty()) return UsageError(image.Failure);
        UseImage(image.Bytes);
        platform::WriteOutput(DescribeImage(imageRequest.Path, image));
    }
    request.Image = CurrentImageFacts(imageRequest.Path, std::string(FormatKey(image.Format)));
    static TUnitRecordFile records;
    if (command.JsonGiven) {
        std::string failure;
        if (!records.Open(command.JsonPath, failure)) return UsageError(failure);
        request.Records = &records;
    }
    request.Terminal = platform::OutputIsTerminal();
    platform::CatchInterrupt();
    int status = station             ? RunStation(request, ports)
                 : ports.size() == 1 ? RunFlash(request)
                                     : RunMultiFlash(request, ports);
    // A hang-up or a termination request ends the run as Ctrl-C does, and
    // the status says which it was.
    if (status == FlashInterrupted && platform::InterruptSignal() != 0) status = 128 + platform::InterruptSignal();
    // A lost record outweighs the outcome: the factory's books are wrong.
    if (records.Failed() && status < FlashUsageError) {
        platform::WriteError(Tr("quarnelvisk-flash: records were lost; see the lines above") + "\n");
        status = FlashRecordLost;
    }
    // For long runs: what the session left behind, once everything of it
    // has gone (a second session in this process would start from here).
    if (const char* report = std::getenv("QUARNELVISK_REPORT_USE"); report && *report) {
        const platform::TProcessUse use = platform::MeasureProcessUse();
        platform::WriteError("quarnelvisk-flash: at exit descriptors " + std::to_string(use.Descriptors) +
                             ", threads " + std::to_string(use.Threads) + ", peak resident " +
                             std::to_string(use.PeakResidentKb) + " kB\n");
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    platform::KeepStandardStreamsOpen();
    platform::PrepareOutput();
    SpeakUsersLanguage();
    TFlashCommand command;
    std::string error;
    if (!ParseFlashCommand(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), command, error))
        return UsageError(error);
    platform::SetLowLatencyWanted(command.LowLatency);
    switch (command.Action) {
        case TFlashCommand::TAction::Help: platform::WriteOutput(FlashUsage()); return 0;
        case TFlashCommand::TAction::Version: platform::WriteOutput(VersionText()); return 0;
        case TFlashCommand::TAction::List: return ListPortsToOutput(command.JsonGiven);
        case TFlashCommand::TAction::Flash: break;
    }
    return Run(command);
}
