// Tells the window program when the system's serial ports may have changed:
// at once when Windows tells the form so (WM_DEVICECHANGE: a port arrived or
// left, or the device tree changed without saying what), and every Interval
// ms besides, because Wine and some virtual COM port drivers never tell.
//
// onChange fires on the form's thread from its message loop, so the chain
// behind it runs between the technician's actions, never inside one: a pick
// that closes its port serves sent messages while it waits, and a device
// notification is such a message.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/control.h"
#include "platform/timer.h"
#include "runtime/Share.h"

class TZelPortWatch {
public:
    // Sees the messages of form, whose element has run its Init; the watch
    // must go before the form does.
    explicit TZelPortWatch(fw::TControl* form);
    ~TZelPortWatch();
    TZelPortWatch(const TZelPortWatch&) = delete;
    TZelPortWatch& operator=(const TZelPortWatch&) = delete;

    uint32_t Interval = 2000;  // ms, applied by the next doStart that finds the watch stopped
    TPointLink onChange;       // null value, on the form's thread

    // Work point 0: the watch starts; a running one goes on as it was.
    void doStart(TData& d, uint16_t index);
    // Work point 1, from any thread: nothing more fires, whatever is on its way.
    void doStop(TData& d, uint16_t index);

private:
    bool Hook(fw::TMessage& m);
    // From any thread: onChange is to fire on the form's thread.
    void Due();

    fw::TControl* form_;
    fw::TMessageHook savedHook_;
    std::unique_ptr<platform::TPeriodicTimer> timer_;
    std::atomic<bool> watching_{false};
    std::atomic<bool> due_{false};  // a WM_QV_PORTS_DUE is on its way: one is enough
};
