// SPDX-License-Identifier: MIT
// The centres of controls and title bands, from the shell's own geometry.
#include "events/ClickSpots.h"

#include "events/Dispatch.h"
#include "state/State.h"
#include "ui/Geometry.h"

namespace zrn {

namespace {

std::pair<int, int> Centre(const ScreenRect& r) {
    // Rounded down, as the hit tests take whole pixels.
    const auto half = [](int a, int b) { return a + (b - a) / 2; };
    return {half(r.x1, r.x2), half(r.y1, r.y2)};
}

bool Holds(const ScreenRect& r, int x, int y) {
    return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

}  // namespace

std::optional<std::pair<int, int>> ClickPoint(Platform::ClickSpot spot, int number) {
    const ShellState& shell = Shell();
    if (spot == Platform::ClickSpot::Window) {
        if (number < 1 || number > kScriptSlots || !SlotInUse(number)) return std::nullopt;
        return Centre(TitleBandRect(shell.slots[static_cast<size_t>(number)]));
    }
    const int active = shell.activeSlot;
    if (!IsControlNumber(number) || active < 1 || active > kInternalSlot || !SlotInUse(active) ||
        shell.controls[static_cast<size_t>(number)].Kind == kNoControl)
        return std::nullopt;
    return Centre(ControlRect(number));
}

std::optional<std::pair<Platform::ClickSpot, int>> ClickSpotAt(int x, int y) {
    const int target = PressTarget(x, y);
    if (target == 0) return std::nullopt;
    const ScriptSlot& window = Shell().slots[static_cast<size_t>(target)];
    // A press on another window only activates it; one on the active
    // window's title band drags it, which a press that does not move leaves
    // where it was.
    if (target != Shell().activeSlot || Holds(TitleBandRect(window), x, y)) {
        const auto centre = ClickPoint(Platform::ClickSpot::Window, target);
        if (!centre || PressTarget(centre->first, centre->second) != target) return std::nullopt;
        const bool sameKind = target != Shell().activeSlot ||
                              Holds(TitleBandRect(window), centre->first, centre->second);
        if (!sameKind) return std::nullopt;
        return std::pair{Platform::ClickSpot::Window, target};
    }
    if (!Holds(ClientRect(window), x, y)) return std::nullopt;
    const std::vector<int> hit = ControlsAt(x, y);
    if (hit.empty()) return std::nullopt;
    const auto centre = ClickPoint(Platform::ClickSpot::Control, hit.front());
    if (!centre || PressTarget(centre->first, centre->second) != target ||
        ControlsAt(centre->first, centre->second) != hit)
        return std::nullopt;
    return std::pair{Platform::ClickSpot::Control, hit.front()};
}

}  // namespace zrn
