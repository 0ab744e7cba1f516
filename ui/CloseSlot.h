// SPDX-License-Identifier: MIT
// Closing a slot: its window gone, the next window by Z order active.
#pragma once

#include <cstdint>

namespace zrn {

// Frees a slot, activates the slot with ZOrder 1 (or 10), deletes the files.
// redraw -1: draw the window that becomes active.
void CloseSlot(int slot, int16_t redraw);

}  // namespace zrn
