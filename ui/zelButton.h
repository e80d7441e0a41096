// A push button that sends a copy of its Data when clicked.
#pragma once

#include "ui/Win.h"

class TZelButton : public TZelWin {
public:
    using TZelWin::TZelWin;

    TPointLink onClick;  // a copy of Data (null while Data was never set)
    TData Data;
    std::string Caption;
    uint8_t Default = 0;  // 1: Enter anywhere on the form clicks it
    // 1: takes the focus when it comes on (enabled while shown, or shown
    // while enabled), as the next step of the window's work.
    uint8_t TakesFocus = 0;

    // doVisible and doEnabled: the main scheme links them with index 1 and 0
    // ("Записать"), 0 ("OK").
    void Init() override;
    bool WndMessage(fw::TMessage& m) override;
};
