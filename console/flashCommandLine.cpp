/*
 * Parses the flasher's arguments into a TFlashCommand through one option table, FlashOptions,
 * which also yields the usage text. Words splits '--name=value' into two words and marks the
 * second Attached. ParseFlashCommand looks each word up with FindOption and, when the option takes
 * a value, hands its Take function the following word. It treats any other word not starting with
 * '-' as a port. Each Take writes into the command and returns empty or a translated error that
 * stops the parse; CheckTogether then checks the combinations no single option can.
 */
#include "flashCommandLine.h"

#include <cerrno>
#include <cstdlib>

#include "base/messageCatalog.h"
#include "console/portOutput.h"
#include "image/imageFormat.h"
#include "image/imageSpans.h"
#include "platform/portList.h"

namespace {

// A value that may not be empty.
std::string TakeText(const std::string* value, std::string& target, const char* missing) {
    // A missing value and an empty one, such as '--image=', give the same error, and target is
    // then left as it was.
    if (!value || value->empty()) return Tr(missing);
    target = *value;
    return {};
}

std::string TakeProbeTimeout(TFlashCommand& command, const std::string* value) {
    if (!value) return Tr("--probe-timeout needs a number of seconds");
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(value->c_str(), &end);
    // strtod must use the whole word without a range error: '2.5' gives 2.5, while '', '3s', '0',
    // 'nan' and '4000' are refused; 'nan' is refused because !(seconds > 0) holds for it.
    if (errno != 0 || end == value->c_str() || *end != '\0' || !(seconds > 0) || seconds > 3600)
        return Fill(Tr("--probe-timeout takes seconds from 0 to 3600, not '{1}'"), {*value});
    command.Request.ProbeTimeoutSeconds = seconds;
    return {};
}

std::string TakeJson(TFlashCommand& command, const std::string* value) {
    // Set even without a value: a bare --json is what --list wants, and CheckTogether refuses it
    // for flashing.
    command.JsonGiven = true;
    // The list's JSON goes to the standard output: there --json takes no
    // file.
    if (value && value->empty()) return Tr("--json needs a file, or - for standard output");
    if (value) command.JsonPath = *value;
    return {};
}

std::string TakeImageFormat(TFlashCommand& command, const std::string* value) {
    if (!value) return Fill(Tr("--image-format needs {1}"), {FormatKeysText()});
    // FormatOfKey gives an empty result for an unknown key, which then becomes the usage error;
    // ParseAddress below is used the same way.
    command.Image.Format = FormatOfKey(*value);
    if (!command.Image.Format) return Fill(Tr("--image-format takes {1}, not '{2}'"), {FormatKeysText(), *value});
    return {};
}

std::string TakeBase(TFlashCommand& command, const std::string* value) {
    if (!value) return Tr("--base needs an address");
    command.Image.Base = ParseAddress(*value);
    if (!command.Image.Base) return Fill(Tr("--base takes an address, 0x08000000 or decimal, not '{1}'"), {*value});
    return {};
}

// One function per action, so that it fits the table's plain function pointer Take; the lambdas in
// the table capture nothing for the same reason.
template <TFlashCommand::TAction action>
std::string TakeAction(TFlashCommand& command, const std::string*) {
    command.Action = action;
    return {};
}

// The usage text's first lines and its last paragraph; the options between.
const char* const Synopsis = TrLater(
    "usage: quarnelvisk-flash [--probe-timeout SECONDS] [--image FILE [--image-format FORMAT] [--base ADDRESS]]\n"
    "                         [--json FILE] [--trace PATH] [--no-low-latency]\n"
    "                         [--station [--station-id NAME]] PORT [PORT...]\n"
    "       quarnelvisk-flash --list [--json]\n"
    "       quarnelvisk-flash --help | --version\n"
    "Uploads the built-in firmware image to the device on PORT (a COM name such\n"
    "as COM3, also \\\\.\\COM3 or COM3:, or on Linux a device path such as\n"
    "/dev/ttyUSB0; or usb:VID:PID[:SERIAL], the adapter wherever it is plugged, or\n"
    "usb-path:LOCATION, the USB socket, as --list shows them) at 38462 bit/s 8N1.\n"
    "Several ports are flashed at once, each line prefixed with its port (on a\n"
    "terminal a line per port), and a table of the outcomes ends the run.\n"
    "It asks the device for its version (\"VERS\"), shows its name and firmware\n"
    "version, sends the image in 1016 blocks of 256 bytes, each acknowledged with\n"
    "the running CRC-16/MODBUS, then starts the new firmware (\"PUSK\").\n");
// Kept in English here and translated by FlashUsage at each call, after the options' lines.
const char* const ExitStatuses = TrLater(
    "Options that take a value take it as the next word or after '=' (--json=FILE).\n"
    "Exit status: 0 updated, 1 transfer failed, 2 no device answered on the port,\n"
    "3 the port could not be opened, 64 usage error (nothing was sent), 74 a unit's\n"
    "record could not be written (whatever the upload did), 130 interrupted by Ctrl-C,\n"
    "129 by a hang-up (the terminal closed), 143 by a termination request, 141 by a\n"
    "broken pipe another program sent: the ports are closed and the records written\n"
    "first. A broken standard output does not end an upload. With several ports 0\n"
    "when every one was updated, else the worst: interrupted, 64, 1, 3, then 2. With\n"
    "--station 0 when every unit passed, 1 when one failed, the interruption's status\n"
    "when it cut an upload short.\n");

// An exact match against Name or one of Also. Null for anything else, which the parser treats as a
// port or as an unknown option.
const TFlashOption* FindOption(const std::string& word) {
    for (const TFlashOption& option : FlashOptions()) {
        if (word == option.Name) return &option;
        for (const char* also : option.Also)
            if (word == also) return &option;
    }
    return nullptr;
}

// The words of the arguments: "--option=value" is two, the value attached.
struct TWord {
    std::string Text;
    bool Attached = false;  // a value given after "=": taken as it is
};

std::vector<TWord> Words(const std::vector<std::string>& arguments) {
    std::vector<TWord> words;
    for (const std::string& word : arguments) {
        const size_t equals = word.find('=');
        // Only a word starting with '--' is split, at its first '=': '--json=a=b' gives '--json'
        // and an Attached 'a=b'. 'COM3', 'usb:...' and '-h=1' stay whole.
        if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
            words.push_back({word.substr(0, equals)});
            words.push_back({word.substr(equals + 1), true});
        } else {
            words.push_back({word});
        }
    }
    return words;
}

// What the options leave to be checked together.
std::string CheckTogether(const TFlashCommand& command) {
    // --list allows JSON only on the standard output: no --json, a bare --json, or '--json -'.
    if (command.Action == TFlashCommand::TAction::List) {
        if (!command.Ports.empty()) return Tr("--list takes no port");
        if (command.JsonGiven && !command.JsonPath.empty() && command.JsonPath != "-")
            return Fill(Tr("--list --json writes to the standard output, not to {1}"), {command.JsonPath});
        return {};
    }
    // Reached by a --json that found no value, either at the end of the words or before another
    // option.
    if (command.JsonGiven && command.JsonPath.empty()) return Tr("--json needs a file, or - for standard output");
    // A lone port whose name is empty counts as none.
    if (command.Ports.empty() || (command.Ports.size() == 1 && command.Ports[0].empty()))
        return Tr("which port? give a COM name or a device path");
    // A format or base given without an image file is refused rather than ignored.
    if (command.Image.Path.empty() && (command.Image.Format || command.Image.Base))
        return Tr("--image-format and --base are for an image file: give --image FILE");
    return {};
}

}  // namespace

const std::vector<TFlashOption>& FlashOptions() {
    using TAction = TFlashCommand::TAction;
    // Built once, on the first call; its order is the order of the usage text. In the Help texts
    // FlashUsage fills {1} with the format keys and {2} with the base.
    static const std::vector<TFlashOption> options = {
        {"--list",
         {},
         nullptr,
         TrLater("print the serial ports, one a line: the name, then the device;\n"
                 "for USB adapters also usb=VENDOR:PRODUCT serial=... usb-path=...\n"
                 "(the socket), on Linux by-id=... by-path=... too, and the product\n"
                 "(with --json one JSON object a line)"),
         TakeAction<TAction::List>},
        {"--station",
         {},
         nullptr,
         TrLater("production line: wait for a unit on each port (probing every\n"
                 "second, also ports that do not exist yet), flash it, wait until\n"
                 "it is taken away, and again until Ctrl-C; then the counts"),
         [](TFlashCommand& c, const std::string*) {
             c.Station = true;
             return std::string();
         }},
        {"--probe-timeout",
         {},
         TrLater("SECS"),
         TrLater("how long to wait for the device's answer (3)"),
         TakeProbeTimeout},
        {"--image",
         {},
         TrLater("FILE"),
         TrLater("send FILE instead of the built-in image: Intel HEX, Motorola\n"
                 "S-record, ELF (its loadable segments by physical address) or\n"
                 "raw binary, told by its content. Bytes the file does not give\n"
                 "are 0xFF; a raw file is the image from its start, at most\n"
                 "260096 bytes. A file that cannot be placed exactly is refused"),
         [](TFlashCommand& c, const std::string* v) {
             // The error text goes through TrLater, since TakeText translates it with Tr.
             return TakeText(v, c.Image.Path, TrLater("--image needs a file"));
         }},
        {"--image-format", {}, TrLater("FORMAT"), TrLater("read FILE as {1}, whatever its content"), TakeImageFormat},
        {"--base",
         {},
         TrLater("ADDRESS"),
         TrLater("where the device's image area of 260096 bytes begins, for the\n"
                 "formats that place bytes by address (0x... or decimal; {2})"),
         TakeBase},
        {"--json",
         {},
         TrLater("FILE"),
         TrLater("add the unit's record to FILE (- for standard output): one\n"
                 "JSON object a line, written and flushed at the unit's end"),
         TakeJson},
        {"--trace",
         {},
         TrLater("PATH"),
         TrLater("write a trace of every byte on the wire, with times, how each\n"
                 "reply was framed and the watchdog's ticks, to the file PATH;\n"
                 "with several ports or --station PATH is a folder with a file\n"
                 "for every port and unit"),
         [](TFlashCommand& c, const std::string* v) {
             return TakeText(v, c.Request.Trace, TrLater("--trace needs a file, or a folder"));
         }},
        {"--station-id",
         {},
         TrLater("NAME"),
         TrLater("the station's name in the records (the host name)"),
         [](TFlashCommand& c, const std::string* v) {
             return TakeText(v, c.Request.Station, TrLater("--station-id needs a name"));
         }},
        {"--no-low-latency",
         {},
         nullptr,
         TrLater("leave the driver's latency setting alone (Linux asks USB\n"
                 "adapters for low latency while the port is open)"),
         [](TFlashCommand& c, const std::string*) {
             c.LowLatency = false;
             return std::string();
         }},
        {"--help", {"-h", "/?"}, nullptr, TrLater("this text"), TakeAction<TAction::Help>},
        {"--version",
         {},
         nullptr,
         TrLater("the version, and the built-in image's size, CRC and SHA-256"),
         TakeAction<TAction::Version>},
    };
    return options;
}

std::string FlashUsage() {
    const auto base = BuiltInImageBase();
    const std::string baseSaid =
        base ? Fill(Tr("this build's default {1}"), {AddressText(*base)}) : Tr("this build has no default");
    const std::string formats = FormatKeysText();
    constexpr size_t helpColumn = 25;
    std::string text = Tr(Synopsis);
    for (const TFlashOption& option : FlashOptions()) {
        std::string head = std::string("  ") + option.Name + (option.Value ? " " + Tr(option.Value) : "");
        const size_t width = TextWidth(head);  // the value's name may be Cyrillic
        // Pads the head to column 25, or adds one space when it reaches column 24: '
        // --probe-timeout SECS' is 22 wide and gets 3 spaces.
        head += std::string(width < helpColumn - 1 ? helpColumn - width : 1, ' ');
        const std::string help = Fill(Tr(option.Help), {formats, baseSaid});
        size_t start = 0;
        // The '<=' lets the last line be emitted, so an empty help still gives the head's line;
        // each later line is indented to the help column.
        while (start <= help.size()) {
            size_t end = help.find('\n', start);
            if (end == std::string::npos) end = help.size();
            text += (start == 0 ? head : std::string(helpColumn, ' ')) + help.substr(start, end - start) + "\n";
            start = end + 1;
        }
    }
    return text + Tr(ExitStatuses);
}

bool ParseFlashCommand(const std::vector<std::string>& arguments, TFlashCommand& command, std::string& error) {
    const std::vector<TWord> words = Words(arguments);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i].Text;
        const TFlashOption* option = FindOption(word);
        if (!option) {
            // A word no option matches is a port unless it starts with '-'. So '-' alone is an
            // unknown option, except after --json, where it is taken as the value.
            if (!word.empty() && word[0] == '-') {
                error = Fill(Tr("unknown option {1}"), {word});
                return false;
            }
            command.Ports.push_back(platform::PlainPortName(word));
            continue;
        }
        const bool attached = i + 1 < words.size() && words[i + 1].Attached;
        // A flag given '=value', as in '--list=yes', is refused, and the value is not read as a
        // port.
        if (!option->Value && attached) {
            error = Fill(Tr("{1} takes no value"), {word});
            return false;
        }
        // The next word is the value unless it is the next option.
        const std::string* value = nullptr;
        // An attached value is taken even when it starts with '--', a detached one only when it
        // does not. So '--image -x' takes '-x', and '--json --list' leaves --json with none.
        if (option->Value && i + 1 < words.size() && (attached || words[i + 1].Text.rfind("--", 0) != 0))
            value = &words[++i].Text;
        // Each Take returns empty, which keeps the parse going, or its error, which ends it with
        // error set.
        error = option->Take(command, value);
        if (!error.empty()) return false;
        // --help and --version stop here, so later words and CheckTogether are skipped: '--help
        // --bogus' succeeds, while '--bogus --help' does not.
        if (command.Action == TFlashCommand::TAction::Help || command.Action == TFlashCommand::TAction::Version)
            return true;
    }
    // Run once after all words, since --list, --json and the ports may come in any order.
    error = CheckTogether(command);
    return error.empty();
}
