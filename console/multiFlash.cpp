/*
 * Flashes several ports at once and first makes sure no two names reach one device. CheckPorts
 * compares the resolved device of each name. RunMultiFlash gives each port its scheme name and
 * runs FlashUnit for every port on its own thread through ServeConcurrently. Each thread writes
 * only its own slot of the records and exit codes. A summary table aligned by display width
 * follows, and the exit is the most severe outcome.
 */
#include "multiFlash.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "base/cp1251.h"
#include "console/portOutput.h"
#include "platform/portList.h"
#include "platform/terminal.h"
#include "runtime/Share.h"

namespace {

// The device a port name stands for: a COM name's device, and a path with
// its links followed (a /dev/serial/by-id name is its ttyUSB node).
std::string DeviceOf(const std::string& port) {
    std::string device = port;
    // Only a name that carries a COM number is mapped to its device path; any other name is
    // resolved as given.
    if (platform::ComPortNumber(port) != 0)
        if (const auto path = platform::DevicePathOfPort(port)) device = *path;
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(device, error);
    // When canonical fails, for example on a path that does not exist, the name itself is
    // compared, so two different unresolvable names never clash.
    return error ? device : real.string();
}

// Ranks exit codes for WorstExit; any code not listed, such as an interruption, outranks them all.
int Severity(int exit) {
    switch (exit) {
        case FlashSucceeded: return 0;
        case FlashNoDevice: return 1;
        case FlashPortUnavailable: return 2;
        case FlashFailed: return 3;
        case FlashUsageError: return 4;
        default: return 5;  // interrupted
    }
}

// Pads by the width TextWidth measures rather than by bytes, so translated UTF-8 headers line up;
// text already wider is left unpadded.
std::string Padded(const std::string& text, size_t width) {
    return text + std::string(width > TextWidth(text) ? width - TextWidth(text) : 0, ' ');
}

}  // namespace

// devices[k] is the device of ports[k], so the index of a match names the earlier port. The same
// name twice gives "given twice"; two names that canonicalise to one node give "the same device".
// Returns an empty string when all differ, including for an empty list.
std::string CheckPorts(const std::vector<std::string>& ports) {
    std::vector<std::string> devices;
    for (const std::string& port : ports) {
        if (port.empty()) return Tr("a port name is empty");
        const std::string device = DeviceOf(port);
        const auto same = std::find(devices.begin(), devices.end(), device);
        if (same != devices.end()) {
            const std::string& first = ports[size_t(same - devices.begin())];
            return first == port ? Fill(Tr("port {1} is given twice"), {port})
                                 : Fill(Tr("ports {1} and {2} are the same device"), {first, port});
        }
        devices.push_back(device);
    }
    return {};
}

// Starts from success, so an empty list yields FlashSucceeded; on equal severity the first exit
// seen is kept.
int WorstExit(const std::vector<int>& exits) {
    int worst = FlashSucceeded;
    for (const int exit : exits)
        if (Severity(exit) > Severity(worst)) worst = exit;
    return worst;
}

std::string SummaryTable(const std::vector<TUnitRecord>& records) {
    std::vector<std::vector<std::string>> rows{
        {Tr("port"), Tr("device"), Tr("version"), Tr("outcome"), Tr("seconds"), Tr("detail")}};
    for (const TUnitRecord& r : records) {
        char seconds[32];
        // One decimal, so 12.34 seconds shows as "12.3".
        std::snprintf(seconds, sizeof(seconds), "%.1f", r.Seconds);
        rows.push_back({r.Port, cp1251::ToUtf8Visible(r.DeviceName), cp1251::ToUtf8Visible(r.DeviceVersion),
                        OutcomeSaid(r.Exit), seconds, r.Exit == FlashSucceeded ? "" : r.DetailSaid});
    }
    // Widths come from the header row and every unit row, so each column fits its widest cell.
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], TextWidth(row[i]));
    std::string table;
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) line += (i ? "  " : "") + Padded(row[i], widths[i]);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        table += line + "\n";
    }
    return table;
}

// One thread per index, and every thread is joined before dispatch is switched off; with a count
// of 0 dispatch is still switched on and off.
void ServeConcurrently(size_t count, const std::function<void(size_t)>& serve) {
    // Dispatch is one switch for the process: on before the first network
    // runs, off once the last has ended its own.
    EnableDispatch();
    std::vector<std::thread> sessions;
    for (size_t i = 0; i < count; ++i) sessions.emplace_back(serve, i);
    for (std::thread& session : sessions) session.join();
    DisableDispatch();
}

int RunMultiFlash(const TFlashRequest& request, const std::vector<std::string>& ports) {
    // In the order given, so that a port keeps its COM name from run to run.
    std::vector<std::string> names;
    names.reserve(ports.size());
    for (const std::string& port : ports) names.push_back(SchemePortName(port));
    std::vector<TUnitRecord> records(ports.size());
    // Every slot starts as a usage error saying "no free COM name", so a port left without a
    // scheme name, skipped below, still shows in the table and raises the worst exit.
    std::vector<int> exits(ports.size(), FlashUsageError);
    for (size_t i = 0; i < ports.size(); ++i) {
        records[i].Port = ports[i];
        records[i].Exit = FlashUsageError;
        records[i].SetDetail(Text("no free COM name"));
    }
    std::unique_ptr<TPortBoard> board;
    // The live board is used only when output is a terminal; otherwise each port writes lines
    // prefixed with its name.
    if (request.Terminal) board = std::make_unique<TPortBoard>(ports);

    ServeConcurrently(ports.size(), [&](size_t i) {
        if (names[i].empty()) return;
        TFlashRequest one = request;
        one.Port = ports[i];
        TUnitOptions options;
        options.SharedDispatch = true;
        options.Output = board ? board->For(i) : PrefixedLines(ports[i]);
        // Captures board by reference; board outlives every thread, since ServeConcurrently joins
        // them before returning.
        if (board) options.Columns = [&board] { return board->TextColumns(); };
        const TUnitResult unit = FlashUnit(one, names[i], options);
        // Each record is written as its unit ends, not after all ports are done.
        if (request.Records) request.Records->Write(unit.Record);
        if (board)
            board->Set(i, OutcomeSaid(unit.Exit) + (unit.Exit == FlashSucceeded ? "" : ": " + unit.Record.DetailSaid));
        records[i] = unit.Record;
        exits[i] = unit.Exit;
    });
    // The board is ended before the summary is written, so the table follows it.
    if (board) board->End();
    platform::WriteOutput(SummaryTable(records));
    return WorstExit(exits);
}
