// SPDX-License-Identifier: MIT
// The mouse layer: readers built on the driver's function 3.
#pragma once

#include <cstdint>

namespace zrn {

// 0 no button, -1 left, -2 right, -3 both. One driver call (a polling call).
int16_t MouseButtons();
int16_t MouseX();  // one driver call
int16_t MouseY();  // one driver call
// Function 0: -1 when a mouse is there, 0 when not.
int16_t ResetMouse();

}  // namespace zrn
