/*
 * Drives a port watch on a test form with WM_DEVICECHANGE messages and a manual timer. It checks
 * that onChange moves only once the message loop is pumped, and only for port arrivals, port
 * removals and unspecified device-tree changes. It also checks that ticks collapse into one change
 * and that nothing fires after doStop.
 */
#include "ui/zelPortWatch.h"

#include <dbt.h>

#include "guiTestSupport.h"
#include "tests/fakes/manualTimer.h"

class PortWatchTest : public GuiTest {};

TEST_F(PortWatchTest, WhatWindowsTellsOfPortsAndTheTicksFireFromTheMessageLoopUntilStopped) {
    DispatchOn on;
    fakes::TManualTimers timers;
    THostForm host;
    TZelPortWatch watch(host.Parent());
    TRecorder changes;
    watch.onChange = changes.Link();
    TData none;
    watch.doStart(none, 0);
    const struct {
        WPARAM event;
        DWORD type;
        size_t fires;
    } told[] = {
        {DBT_DEVICEARRIVAL, DBT_DEVTYP_PORT, 1},
        {DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_PORT, 1},
        {DBT_DEVNODES_CHANGED, 0, 1},
        {DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME, 0},
        {DBT_DEVICEQUERYREMOVE, DBT_DEVTYP_PORT, 0},
    };
    for (const auto& t : told) {
        // The header carries only its size and the device type that AboutPorts checks; a row with
        // type 0 sends a null LPARAM instead, as DBT_DEVNODES_CHANGED carries no header.
        DEV_BROADCAST_HDR header{sizeof header, t.type, 0};
        const size_t before = changes.Count();
        SendMessageA(host.Parent()->Handle(), WM_DEVICECHANGE, t.event, t.type ? LPARAM(&header) : 0);
        // Due only posts WM_QV_PORTS_DUE while the message is being sent, so the count may change
        // only when Pump runs the loop.
        EXPECT_EQ(changes.Count(), before) << "not inside the sent message";
        Pump();
        EXPECT_EQ(changes.Count() - before, t.fires) << t.event << " " << t.type;
    }

    // Ticks before the loop takes the first make one change; once stopped,
    // not even the one on its way makes any.
    const size_t before = changes.Count();
    timers.Last()->Fire(3);
    Pump();
    EXPECT_EQ(changes.Count(), before + 1);
    timers.Last()->Fire();
    // The tick's message is already posted; doStop clears the watching flag, which the hook checks
    // when that message arrives.
    watch.doStop(none, 1);
    Pump();
    EXPECT_EQ(changes.Count(), before + 1);
}
