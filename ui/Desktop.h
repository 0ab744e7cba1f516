// SPDX-License-Identifier: MIT
// Painting the desktop and its windows, back to front.
#pragma once

namespace zrn {

// The version line and every window from ZOrder 9 to 1. Clears nothing.
void RedrawDesktop();
// One window; for the active slot also its controls, clipped to the client
// area. Does nothing for a slot that holds no window.
void DrawWindow(int slot);
// Check box `control` of the active window, clipped to its client area;
// nothing while the active slot holds no window.
void DrawActiveCheckBox(int control);

}  // namespace zrn
