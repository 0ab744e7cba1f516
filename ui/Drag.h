// SPDX-License-Identifier: MIT
// Moving the active window by its title bar, as dashed outlines.
#pragma once

namespace zrn {

// Runs while any button is held; then repaints the desktop.
void DragWindow(int slot);

}  // namespace zrn
