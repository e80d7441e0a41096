// The flasher's port list: one port a line with its name first, so that a
// script that reads the first field keeps working, then what tells its
// adapter apart; or the same as JSON, one object a line.
#pragma once

#include <string>

#include "platform/portList.h"

// "COM33 /dev/ttyUSB0 usb=0403:6001 serial=A1B2C3 by-id=/dev/serial/by-id/...
// usb-path=1-2 by-path=/dev/serial/by-path/... product="FTDI FT232R USB
// UART"": only the facts that are known; then, for a port that cannot be
// opened now, unavailable="why".
std::string PortLine(const std::string& name, const platform::TPortFacts& facts, const std::string& unavailable);
// {"name": ..., "path": ..., "usb_vendor": ..., ..., "unavailable": ...}:
// every key, empty when unknown (unavailable: when the port can be opened).
std::string PortJson(const std::string& name, const platform::TPortFacts& facts, const std::string& unavailable);

// Prints every port the system has, as lines or as JSON, each tried as the
// window's list tries it (opened and closed at once) to tell why one cannot
// be opened now.
int ListPortsToOutput(bool json);
