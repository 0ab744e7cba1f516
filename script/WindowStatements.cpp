// SPDX-License-Identifier: MIT
// The window statements: geometry, title, modality, drawing and the cursor.
#include <algorithm>
#include <cstring>

#include "platform/Platform.h"
#include "script/Numbers.h"
#include "script/Statements.h"
#include "state/State.h"
#include "ui/Desktop.h"

namespace zrn {

namespace {

// Gives the live slot, so writes through the reference change the shell's state directly.
// activeSlot must be a valid index; it is not checked here.
ScriptSlot& ActiveSlot() { return Shell().slots[static_cast<size_t>(Shell().activeSlot)]; }

}  // namespace

std::string_view SetWindowStatement(const Statement& statement, int) {
    ScriptSlot& slot = ActiveSlot();
    // In place: the field keeps its room from one title to the next.
    const std::string& title = statement.args[1];
    if (slot.Title.size() != kTitleWidth) slot.Title.resize(kTitleWidth, ' ');
    const size_t kept = std::min(title.size(), kTitleWidth);
    std::memcpy(slot.Title.data(), title.data(), kept);
    std::memset(slot.Title.data() + kept, ' ', kTitleWidth - kept);
    slot.Left = NumberArgument(statement, 2);
    slot.Top = NumberArgument(statement, 3);
    slot.Width = NumberArgument(statement, 4);
    slot.Height = NumberArgument(statement, 5);
    return {};
}

// FileName and ZOrder are left as they are. With the size at 0, CenterWindowStatement does nothing
// until a size is set again.
std::string_view EraseWindowStatement(const Statement&, int) {
    ScriptSlot& slot = ActiveSlot();
    slot.Title = FixedWidth("", kTitleWidth);
    slot.Left = slot.Top = slot.Width = slot.Height = 0;
    slot.Modal = 0;
    return {};
}

std::string_view CenterWindowStatement(const Statement&, int) {
    ScriptSlot& slot = ActiveSlot();
    if (slot.Width <= 0 || slot.Height <= 0) return "the window has no size";
    // 640.0 keeps the half of an odd difference until RoundToInt. A 300 by 200 window goes to 170,
    // 140; one 700 wide gets a Left of -30.
    slot.Left = RoundToInt((640.0 - slot.Width) / 2);
    slot.Top = RoundToInt((480.0 - slot.Height) / 2);
    return {};
}

std::string_view SetModalStatement(const Statement& statement, int) {
    const std::string value = UpperCase(TrimBlanks(statement.args[1]));
    // Any other word leaves Modal as it was.
    if (value == "TRUE")
        ActiveSlot().Modal = -1;
    else if (value == "FALSE")
        ActiveSlot().Modal = 0;
    else
        return "not TRUE or FALSE";
    return {};
}

std::string_view DrawWindowStatement(const Statement&, int) {
    DrawWindow(Shell().activeSlot);
    return {};
}

// The hides a window's script has not shown back are counted for its slot,
// so that closing the window can give the pointer back (CloseSlot).
std::string_view ShowCursorStatement(const Statement&, int) {
    ShowCursor();
    int16_t& hides = Shell().cursorHides[static_cast<size_t>(Shell().activeSlot)];
    // A show without a counted hide still calls ShowCursor, but the count does not go below 0.
    if (hides > 0) --hides;
    return {};
}

std::string_view HideCursorStatement(const Statement&, int) {
    HideCursor();
    int16_t& hides = Shell().cursorHides[static_cast<size_t>(Shell().activeSlot)];
    // At INT16_MAX the count stops rather than overflow, though HideCursor has still been called.
    if (hides < INT16_MAX) ++hides;
    return {};
}

}  // namespace zrn
