// SPDX-License-Identifier: MIT
// Named spots to click: the centre of a control of the active window, or of
// a slot's title band, for event scripts and the recorder.
#pragma once

#include <optional>
#include <utility>

#include "platform/Platform.h"

namespace zrn {

// The screen point of control `number` of the active window, or of slot
// `number`'s title band; nothing when that control or slot is free.
std::optional<std::pair<int, int>> ClickPoint(Platform::ClickSpot spot, int number);

// The spot whose click does exactly what a press (and release) at (x, y)
// does now: the same window activated or dragged, or the same controls of
// the active window handled; nothing when no spot does.
std::optional<std::pair<Platform::ClickSpot, int>> ClickSpotAt(int x, int y);

}  // namespace zrn
