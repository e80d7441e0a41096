/*
 * Checks and resolves port names given by adapter identity, "usb:VID:PID[:SERIAL]" or
 * "usb-path:LOCATION". IdentityFault checks only the form. ResolvePortIdentity then matches the
 * form against device facts and accepts exactly one match. Otherwise it builds a refusal that
 * lists the plugged-in adapters from IdentityCandidates.
 */
#include "portIdentity.h"

#include "base/asciiText.h"
#include "base/hexText.h"
#include "base/messageCatalog.h"

namespace {

// "/dev/serial/by-path/x" gives "x"; a name without a slash is returned whole.
std::string_view LastPart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool IsPortIdentity(std::string_view port) { return port.rfind("usb:", 0) == 0 || port.rfind("usb-path:", 0) == 0; }

std::string IdentityFault(const std::string& pattern) {
    // 9 is the length of "usb-path:": the prefix alone is refused, and anything after it is
    // accepted as a location.
    if (pattern.rfind("usb-path:", 0) == 0)
        return pattern.size() > 9
                   ? ""
                   : Fill(Tr("'{1}' names no socket: usb-path:LOCATION, such as usb-path:1-2"), {pattern});
    // Fields after the 4-character "usb:": two or three, VID and PID checked by IsHexDigits with
    // 4, and a serial, when present, not empty. "usb:0403:6001:" is refused for its empty third
    // field.
    const std::vector<std::string_view> f = SplitFields(std::string_view(pattern).substr(4), ':');
    if (f.size() < 2 || f.size() > 3 || !IsHexDigits(f[0], 4) || !IsHexDigits(f[1], 4) ||
        (f.size() == 3 && f[2].empty()))
        return Fill(Tr("'{1}' is not usb:VID:PID or usb:VID:PID:SERIAL (four hexadecimal digits each)"), {pattern});
    return "";
}

bool ResolvePortIdentity(const std::string& pattern, const std::vector<platform::TPortFacts>& devices,
                         platform::TPortFacts& found, std::string& failure) {
    // Checking the form first guarantees f[0] and f[1] exist below.
    failure = IdentityFault(pattern);
    if (!failure.empty()) return false;
    std::vector<const platform::TPortFacts*> matches;
    if (pattern.rfind("usb-path:", 0) == 0) {
        const std::string_view location = std::string_view(pattern).substr(9);
        for (const platform::TPortFacts& d : devices)
            if ((!d.Location.empty() && d.Location == location) ||
                (!d.PathName.empty() && (d.PathName == location || LastPart(d.PathName) == location)))
                matches.push_back(&d);
    } else {
        const std::vector<std::string_view> f = SplitFields(std::string_view(pattern).substr(4), ':');
        for (const platform::TPortFacts& d : devices)
            if (SameTextAscii(d.UsbVendor, f[0]) && SameTextAscii(d.UsbProduct, f[1]) &&
                (f.size() < 3 || d.Serial == f[2]))
                matches.push_back(&d);
    }
    if (matches.size() == 1) {
        found = *matches[0];
        return true;
    }
    std::string candidates = IdentityCandidates(devices);
    while (!candidates.empty() && candidates.back() == '\n') candidates.pop_back();
    // A station says what comes before the first ';' at every probe: the
    // list of adapters is for the one refusal on the command line.
    const std::string count = std::to_string(matches.size());
    // No match and several matches are told apart; with two matches the message begins "2 adapters
    // are usb:…: name one".
    if (matches.empty())
        failure = candidates.empty()
                      ? Fill(Tr("no serial adapter is {1}; no USB serial adapter is plugged in"), {pattern})
                      : Fill(Tr("no serial adapter is {1}; the adapters plugged in:\n{2}"), {pattern, candidates});
    else
        failure = candidates.empty() ? Fill(Tr("{1} adapters are {2}: name one; no USB serial adapter is plugged in"),
                                            {count, pattern})
                                     : Fill(Tr("{1} adapters are {2}: name one; the adapters plugged in:\n{3}"),
                                            {count, pattern, candidates});
    return false;
}

std::string IdentityCandidates(const std::vector<platform::TPortFacts>& devices) {
    std::string lines;
    for (const platform::TPortFacts& d : devices) {
        // Devices without a USB vendor are not listed, since they have no usb: identity.
        if (d.UsbVendor.empty()) continue;
        lines += "  usb:" + d.UsbVendor + ":" + d.UsbProduct + (d.Serial.empty() ? "" : ":" + d.Serial);
        if (!d.Location.empty()) lines += " usb-path:" + d.Location;
        lines += " (" + d.DevicePath + ")\n";
    }
    return lines;
}
