// SPDX-License-Identifier: MIT
// The main loop: one key and one mouse poll a pass, for ever.
#pragma once

#include "platform/Platform.h"

namespace zrn {

[[noreturn]] void MainLoop();
void HandleKey(const Key& key);
// Moves the focus to the next window by slot number and brings it to the front.
void NextWindow();

}  // namespace zrn
