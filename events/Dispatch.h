// SPDX-License-Identifier: MIT
// Turning a mouse press into activation, a drag or event subs.
#pragma once

#include <vector>

namespace zrn {

void DispatchClick(int x, int y);

// The window a press at (x, y) goes to, as DispatchClick finds it: 0 for the
// desktop and for anything outside a modal active window.
int PressTarget(int x, int y);
// The controls of the active window a press at (x, y) handles, in number order.
std::vector<int> ControlsAt(int x, int y);

}  // namespace zrn
