/*
 * Lists the system's serial ports for the command line. Each port reported by the backend is
 * opened and closed to learn why it may be unavailable, then described. It is written as one text
 * line or one JSON object, with the reason in the user's language for lines and in English for
 * JSON.
 */
#include "portListing.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "console/flashSession.h"
#include "platform/serialPort.h"
#include "platform/terminal.h"

std::string PortLine(const std::string& name, const platform::TPortFacts& facts, const std::string& unavailable) {
    std::string line = name;
    if (!facts.DevicePath.empty()) line += " " + facts.DevicePath;
    if (!facts.UsbVendor.empty()) line += " usb=" + facts.UsbVendor + ":" + facts.UsbProduct;
    if (!facts.Serial.empty()) line += " serial=" + facts.Serial;
    if (!facts.StableName.empty()) line += " by-id=" + facts.StableName;
    if (!facts.Location.empty()) line += " usb-path=" + facts.Location;
    if (!facts.PathName.empty()) line += " by-path=" + facts.PathName;
    if (!facts.Driver.empty()) line += " driver=" + facts.Driver;
    std::string product = facts.Manufacturer;
    // Manufacturer and product are joined by one space, or either stands alone when the other is
    // empty.
    if (!facts.Product.empty()) product += (product.empty() ? "" : " ") + facts.Product;
    if (!product.empty()) line += " product=\"" + product + "\"";
    if (!unavailable.empty()) line += " unavailable=\"" + unavailable + "\"";
    return line;
}

std::string PortJson(const std::string& name, const platform::TPortFacts& facts, const std::string& unavailable) {
    // ordered_json keeps insertion order, so every object lists its keys in the same order.
    const nlohmann::ordered_json port = {
        {"name", name},
        {"path", facts.DevicePath},
        {"usb_vendor", facts.UsbVendor},
        {"usb_product", facts.UsbProduct},
        {"serial", facts.Serial},
        {"manufacturer", facts.Manufacturer},
        {"product", facts.Product},
        {"by_id", facts.StableName},
        {"location", facts.Location},
        {"by_path", facts.PathName},
        {"driver", facts.Driver},
        {"unavailable", unavailable},
    };
    // dump(-1) writes one line without indentation; replace substitutes U+FFFD for invalid UTF-8
    // instead of throwing, and non-ASCII text is not escaped.
    return port.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int ListPortsToOutput(bool json) {
    platform::TSerialBackend& backend = platform::SerialBackend();
    bool any = false;
    backend.ListPorts([&](const std::string& name) {
        any = true;
        // The open attempt comes first, so the line tells whether the port can be opened at this
        // moment.
        const TMessage unavailable = backend.TryOpen(name);
        const platform::TPortFacts facts = platform::DescribePort(name);
        // The JSON is for scripts: its reason stays in English.
        platform::WriteOutput(
            (json ? PortJson(name, facts, unavailable.English) : PortLine(name, facts, unavailable.Said)) + "\n");
    });
    // Said aside, so that a script reading the list finds it empty.
    if (!any) platform::WriteError(Tr("quarnelvisk-flash: no serial ports found") + "\n");
    // No ports is not a failure: the status is success either way.
    return FlashSucceeded;
}
