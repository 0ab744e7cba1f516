// SPDX-License-Identifier: MIT
// Stacking order and hit testing.
#pragma once

namespace zrn {

// Inclusive on all edges; an inverted rectangle holds no point.
bool PointInRect(int x, int y, int left, int top, int right, int bottom);
// Makes an in-use slot topmost; those in front of it move back by one.
void BringToFront(int slot);

}  // namespace zrn
