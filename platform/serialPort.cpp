/*
 * Keeps the process-wide backend pointer and the low-latency preference in atomics that any thread
 * may read or swap. It also implements the backend's trial open and counts a character's bits on
 * the line. SerialBackend falls back to the system backend while nothing is installed.
 */
#include "serialPort.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {
std::atomic<TSerialBackend*> installedSerial{nullptr};
}  // namespace

TSerialBackend& SerialBackend() {
    TSerialBackend* b = installedSerial.load();
    return b ? *b : SystemSerialBackend();
}

TSerialBackend* SetSerialBackend(TSerialBackend* backend) { return installedSerial.exchange(backend); }

TMessage TSerialBackend::TryOpen(const std::string& name) {
    TMessage failure;
    std::shared_ptr<TSerialPort> port = CreatePort(std::string(DevicePathPrefix) + name, false, failure);
    // A backend that gives no reason still yields a message, so a failed trial never returns
    // empty.
    if (!port) return failure.empty() ? Text("it could not be opened") : failure;
    port->Close();
    return {};
}

namespace {
std::atomic<bool> lowLatencyWanted{true};
}
void SetLowLatencyWanted(bool wanted) { lowLatencyWanted.store(wanted); }
bool LowLatencyWanted() { return lowLatencyWanted.load(); }

uint32_t BitsPerCharacter(const TCommDcb& dcb) {
    // ByteSize outside 5..8 counts as 8; anything but one stop bit counts as two. Example: 8 data,
    // no parity, one stop gives 1+8+0+1 = 10.
    const uint32_t data = dcb.ByteSize >= 5 && dcb.ByteSize <= 8 ? dcb.ByteSize : 8;
    const uint32_t parity = dcb.Parity == NoParity ? 0 : 1;
    const uint32_t stop = dcb.StopBits == OneStopBit ? 1 : 2;
    return 1 + data + parity + stop;
}

}  // namespace platform
