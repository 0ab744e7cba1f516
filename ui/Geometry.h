// SPDX-License-Identifier: MIT
// Window and control rectangles in screen pixels, computed in int so that
// 16-bit positions plus offsets never wrap.
#pragma once

#include "platform/TextHelpers.h"
#include "state/State.h"

namespace zrn {

// Inclusive corners.
struct ScreenRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// (Left, Top) to (Left + Width, Top + Height).
ScreenRect WindowRect(const ScriptSlot& slot);
// (Left + 7, Top + 25) to (Left + Width - 7, Top + Height - 7).
ScreenRect ClientRect(const ScriptSlot& slot);
// The title band a press drags by: (Left + 2, Top + 2) to (Left + Width - 2, Top + 22).
ScreenRect TitleBandRect(const ScriptSlot& slot);
// A control of the control table, placed in the active slot's client area.
ScreenRect ControlRect(int control);
// A control record placed in the client area of `slot`.
ScreenRect ControlRectIn(const ScriptSlot& slot, const ControlRecord& record);
// How many characters typing may give a text box this wide: (Width - 10) / 8
// rounded towards minus infinity (Width 90 takes 10, Width 17 none, Width 5 -1).
int TextBoxMaximumLength(int widthPx);
// 1 to 15: a number the control tables hold.
bool IsControlNumber(int control);

}  // namespace zrn
