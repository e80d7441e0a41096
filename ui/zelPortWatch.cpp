#include "zelPortWatch.h"

#include <dbt.h>

namespace {

// What Windows tells of ports: one arrived or left (the header names a
// port), or devices changed without saying which (DBT_DEVNODES_CHANGED).
bool AboutPorts(WPARAM event, LPARAM data) {
    if (event == DBT_DEVNODES_CHANGED) return true;
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return false;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    return header && header->dbch_devicetype == DBT_DEVTYP_PORT;
}

}  // namespace

TZelPortWatch::TZelPortWatch(fw::TControl* form) : form_(form), timer_(platform::CreatePeriodicTimer()) {
    savedHook_ = form_->MessageHook;
    form_->MessageHook = [this](fw::TMessage& m) { return Hook(m); };
}

TZelPortWatch::~TZelPortWatch() {
    watching_ = false;
    timer_->Stop();
    form_->MessageHook = savedHook_;
}

void TZelPortWatch::doStart(TData&, uint16_t) {
    watching_ = true;
    timer_->Start(Interval, Interval / 10, [this] { Due(); });
}

void TZelPortWatch::doStop(TData&, uint16_t) {
    watching_ = false;
    timer_->Stop();
}

void TZelPortWatch::Due() {
    if (!watching_ || due_.exchange(true)) return;
    // Posted, never sent: the timer's Stop waits for this tick, perhaps on
    // the form's own thread.
    HWND window = form_->HandleIfAllocated();
    if (!window || !PostMessageA(window, fw::WM_QV_PORTS_DUE, 0, 0)) due_ = false;
}

bool TZelPortWatch::Hook(fw::TMessage& m) {
    if (m.Msg == fw::WM_QV_PORTS_DUE) {
        due_ = false;
        if (watching_) CallEventNull(onChange);
        m.Result = 0;
        return true;
    }
    if (m.Msg == WM_DEVICECHANGE && AboutPorts(m.WParam, m.LParam)) Due();
    return savedHook_ ? savedHook_(m) : false;
}
