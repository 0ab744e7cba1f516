// Parking the active window's controls in the cache and bringing them back.
#pragma once

#include <cstdint>

namespace zrn {

// Writes the active slot's controls to its two state files and empties the tables.
void SaveWindowState();
// Reads the active slot's files back into the tables and deletes them.
void LoadWindowState();
// Frees a slot, activates the slot with ZOrder 1 (or 10), deletes the files.
// redraw -1: draw the window that becomes active.
void CloseSlot(int slot, int16_t redraw);

}  // namespace zrn
