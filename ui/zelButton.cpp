/*
 * Builds the push button and keeps the form's Enter button and focus in step with it. Init creates
 * the control, routes clicks to onClick with Data, and registers or clears the Enter button.
 * WndMessage takes the focus later by posting WM_QV_TAKE_FOCUS to the button itself.
 */
#include "zelButton.h"

#include "framework/application.h"

namespace {
constexpr DWORD ButtonStyle = 0x50011000;  // WS_CHILD WS_VISIBLE WS_TABSTOP BS_PUSHLIKE
}

void TZelButton::Init() {
    Control = std::make_unique<fw::TControl>(ParentControl, fw::KindButton, ButtonStyle);
    Control->SetText(Caption);
    Control->OnClick = [this] { CallEventCopy(onClick, Data); };
    fw::TApplication& app = fw::Application();
    if (Default == 1) {
        Control->SetStyle(Control->Style() | BS_DEFPUSHBUTTON);
        app.RegisterEnterButton(Control.get());
    } else {
        Control->SetStyle(Control->Style() & ~DWORD(BS_DEFPUSHBUTTON));
        app.ClearEnterButton();
    }
    Control->SetStyle(Control->Style() | BS_MULTILINE);
    TZelWin::Init();
}

bool TZelButton::WndMessage(fw::TMessage& m) {
    const HWND self = Control ? Control->HandleIfAllocated() : nullptr;
    // The change is under way when these come: the focus is taken once it is done.
    if (TakesFocus && self && (m.Msg == WM_ENABLE || m.Msg == WM_SHOWWINDOW) && m.WParam)
        PostMessageA(self, fw::WM_QV_TAKE_FOCUS, 0, 0);
    if (m.Msg == fw::WM_QV_TAKE_FOCUS) {
        // The check is made when the posted message arrives, so a button hidden or disabled
        // meanwhile, or one whose top-level window is disabled, does not take the focus.
        if (IsWindowVisible(self) && IsWindowEnabled(self) && IsWindowEnabled(GetAncestor(self, GA_ROOT)))
            SetFocus(self);
        m.Result = 0;
        return true;
    }
    return TZelWin::WndMessage(m);
}
