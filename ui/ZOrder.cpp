// SPDX-License-Identifier: MIT
// Hit testing and raising a window to the top of the stacking order.
#include "ui/ZOrder.h"

#include "state/State.h"

namespace zrn {

bool PointInRect(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

void BringToFront(int slot) {
    if (slot < 1 || slot > kScriptSlots) return;
    auto& slots = Shell().slots;
    const int16_t old = slots[static_cast<size_t>(slot)].ZOrder;
    if (old == 1) return;
    // Only the windows in front of it move back; those behind keep their places.
    for (int i = 1; i <= kScriptSlots; ++i) {
        int16_t& z = slots[static_cast<size_t>(i)].ZOrder;
        if (z > 0 && z < old) ++z;
    }
    slots[static_cast<size_t>(slot)].ZOrder = 1;
}

}  // namespace zrn
