// SPDX-License-Identifier: MIT
// Parking the active window's controls in the cache and bringing them back.
#pragma once

#include <cstdint>

#include "state/State.h"

namespace zrn {

// Writes the active slot's controls to its two state files and empties the tables.
void SaveWindowState();
// Reads the active slot's files back into the tables and deletes them.
void LoadWindowState();
// Deletes a slot's two state files.
void DeleteStateFiles(int slot);
// Empties the control tables.
void ClearTables(ShellState& shell);

}  // namespace zrn
