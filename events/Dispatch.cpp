// SPDX-License-Identifier: MIT
// Turning a mouse press into activation, a drag or event subs.
#include "events/Dispatch.h"

#include <string>

#include "events/EditTextBox.h"
#include "platform/Mouse.h"
#include "platform/Platform.h"
#include "script/Language.h"
#include "script/RunSub.h"
#include "script/Trace.h"
#include "state/State.h"
#include "state/WindowState.h"
#include "ui/Controls.h"
#include "ui/Desktop.h"
#include "ui/Drag.h"
#include "ui/ZOrder.h"

namespace zrn {

namespace {

// Inclusive screen rectangle; geometry is summed in int so that 16-bit
// fields plus offsets cannot wrap.
struct Region {
    int left, top, right, bottom;
};

bool Holds(const Region& r, int x, int y) {
    return PointInRect(x, y, r.left, r.top, r.right, r.bottom);
}

const ScriptSlot& SlotAt(int slot) { return Shell().slots[static_cast<size_t>(slot)]; }

Region WindowRegion(const ScriptSlot& s) {
    return {s.Left, s.Top, s.Left + s.Width, s.Top + s.Height};
}

Region TitleBand(const ScriptSlot& s) {
    return {s.Left + 2, s.Top + 2, s.Left + s.Width - 2, s.Top + 22};
}

Region ClientArea(const ScriptSlot& s) {
    return {s.Left + 7, s.Top + 25, s.Left + s.Width - 7, s.Top + s.Height - 7};
}

// Taken afresh at every use: a sub run for an earlier control may have moved
// the window, changed the control or switched the active slot.
Region ControlRegion(int control) {
    const ScriptSlot& s = SlotAt(Shell().activeSlot);
    const ControlRecord& c = Shell().controls[static_cast<size_t>(control)];
    const int x1 = s.Left + 7 + c.Left;
    const int y1 = s.Top + 25 + c.Top;
    return {x1, y1, x1 + c.Width, y1 + c.Height};
}

bool ActiveIsModal() {
    const int active = Shell().activeSlot;
    return active >= 1 && active <= kInternalSlot && SlotAt(active).Modal == -1;
}

// A window is covered at a point when another window nearer the front holds
// it; equal ZOrder values never cover each other.
bool Covered(int slot, int x, int y) {
    for (int other = 1; other <= kScriptSlots; ++other) {
        if (other == slot || !SlotInUse(other)) continue;
        if (SlotAt(other).ZOrder < SlotAt(slot).ZOrder && Holds(WindowRegion(SlotAt(other)), x, y))
            return true;
    }
    return false;
}

// The window the press lands on, or 0 for the desktop and for anything
// outside a modal active window.
int FindTarget(int x, int y) {
    for (int slot = 1; slot <= kScriptSlots; ++slot) {
        if (!SlotInUse(slot) || !Holds(WindowRegion(SlotAt(slot)), x, y)) continue;
        if (Covered(slot, x, y)) continue;
        if (ActiveIsModal() && slot != Shell().activeSlot) continue;
        return slot;
    }
    return 0;
}

void WaitForRelease() {
    while (MouseButtons() != 0) {
    }
}

bool ReleasedInside(int control) {
    const int x = MouseX();
    const int y = MouseY();
    return Holds(ControlRegion(control), x, y);
}

// "window N (scripts\\a.zsf)" for the trace.
std::string WindowName(int slot) {
    return "window " + std::to_string(slot) + " (" + TraceScriptName(SlotAt(slot).FileName) + ")";
}

std::string KindName(int16_t kind) {
    for (const KindEntry& entry : KindTable())
        if (entry.kind == kind) return LowerCase(std::string(entry.word));
    return "no kind";
}

// What a press on control `control` came to, for the trace.
void TraceControl(int x, int y, int control, const std::string& outcome) {
    if (!Tracing()) return;
    const int16_t kind = Shell().controls[static_cast<size_t>(control)].Kind;
    TracePress(x, y,
               "hit control " + std::to_string(control) + " (" + KindName(kind) + ") of " +
                   WindowName(Shell().activeSlot) + ": " + outcome);
}

// The event sub's name comes from the kind table the script checker reads too.
void RunControlSub(int x, int y, int control, ControlKind kind) {
    const std::string sub = EventSubFor(control, kind);
    TraceControl(x, y, control, "ran " + sub);
    RunSub(sub, Shell().activeSlot);
}

void TraceReleasedOutside(int x, int y, int control) {
    TraceControl(x, y, control, "released outside it, so no sub ran");
}

// The window that took the press. A press belongs to that window only: once
// a sub closed it, the task manager ended its script or the focus went to
// another window, the rest of the press has nothing left to act on.
struct PressedWindow {
    int slot;
    uint32_t load;
    bool StillThere() const { return Shell().activeSlot == slot && SameScriptIn(slot, load); }
};

PressedWindow TakePress(int slot) { return {slot, Shell().loads[static_cast<size_t>(slot)]}; }

void Activate(int target) {
    const int previous = Shell().activeSlot;
    BringToFront(target);
    if (SlotInUse(previous)) SaveWindowState();
    Shell().activeSlot = static_cast<int16_t>(target);
    LoadWindowState();
    HideCursor();
    if (previous >= 1 && previous <= kScriptSlots) DrawWindow(previous);
    DrawWindow(target);
    ShowCursor();
    WaitForRelease();
}

void PressButton(int x, int y, int control) {
    HideCursor();
    DrawButton(control, ButtonLook::Pressed);
    ShowCursor();
    WaitForRelease();
    HideCursor();
    DrawButton(control, ButtonLook::Raised);
    ShowCursor();
    if (ReleasedInside(control))
        RunControlSub(x, y, control, kButton);
    else
        TraceReleasedOutside(x, y, control);
}

// Flips box `control` of an inactive slot through the tables, the active
// slot's controls parked meanwhile; nothing is drawn, as an inactive window
// shows no controls.
void FlipParkedCheckBox(int slot, int control) {
    ShellState& shell = Shell();
    const int16_t active = shell.activeSlot;
    SaveWindowState();
    shell.activeSlot = static_cast<int16_t>(slot);
    LoadWindowState();
    ControlRecord& box = shell.controls[static_cast<size_t>(control)];
    if (box.Kind == kCheckBox) box.State = static_cast<int16_t>(~box.State);
    SaveWindowState();
    shell.activeSlot = active;
    LoadWindowState();
}

void TickCheckBox(int x, int y, int control, const PressedWindow& pressed) {
    WaitForRelease();
    if (!ReleasedInside(control)) {
        TraceReleasedOutside(x, y, control);
        return;
    }
    // The sub sees the box as it was before this click.
    RunControlSub(x, y, control, kCheckBox);
    if (pressed.StillThere()) {
        ControlRecord& box = Shell().controls[static_cast<size_t>(control)];
        box.State = static_cast<int16_t>(~box.State);
        HideCursor();
        DrawCheckBox(control);
        ShowCursor();
        return;
    }
    // The sub handed the focus on (to a modal window it loaded, say): the
    // tick still belongs to the box in its own window, parked with the rest
    // of its controls until that window is active again and drawn with them.
    if (SameScriptIn(pressed.slot, pressed.load)) FlipParkedCheckBox(pressed.slot, control);
}

void HandleControl(int x, int y, int control, const PressedWindow& pressed) {
    const auto kind = static_cast<ControlKind>(Shell().controls[static_cast<size_t>(control)].Kind);
    switch (kind) {
        case kButton:
            PressButton(x, y, control);
            break;
        case kTextBox:
            WaitForRelease();
            if (!ReleasedInside(control)) {
                TraceReleasedOutside(x, y, control);
                break;
            }
            TraceControl(x, y, control, "editing it");
            // The edit sub belongs to the edited window; it is skipped when
            // that window was closed from the task manager meanwhile.
            {
                const BusyTrace editing([&] {
                    return "control " + std::to_string(control) + " (textbox) of " +
                           WindowName(Shell().activeSlot) + " was being edited";
                });
                EditTextBox(control);
            }
            if (pressed.StillThere()) RunControlSub(x, y, control, kTextBox);
            break;
        case kLabel:
        case kIcon:
            WaitForRelease();
            if (ReleasedInside(control))
                RunControlSub(x, y, control, kind);
            else
                TraceReleasedOutside(x, y, control);
            break;
        case kCheckBox:
            TickCheckBox(x, y, control, pressed);
            break;
        default:
            TraceControl(x, y, control, "no event runs for this kind");
            break;
    }
}

// A control the script set with a kind word that names none: it has a place
// but no kind, so the scan passes it by. Worth a trace line, since the
// author sees a press on it do nothing. An erased control has no place.
bool KindlessControlHere(int control, int x, int y) {
    const ControlRecord& c = Shell().controls[static_cast<size_t>(control)];
    if (c.Kind != kNoControl) return false;
    const bool erased = c.Left == 0 && c.Top == 0 && c.Width == 0 && c.Height == 0 &&
                        Shell().controlText[static_cast<size_t>(control)].empty();
    return !erased && Holds(ControlRegion(control), x, y);
}

// Why a press found no window, for the trace.
void TraceNoTarget(int x, int y) {
    if (!Tracing()) return;
    for (int slot = 1; slot <= kScriptSlots; ++slot)
        if (SlotInUse(slot) && Holds(WindowRegion(SlotAt(slot)), x, y) && !Covered(slot, x, y)) {
            TracePress(x, y,
                       "fell on " + WindowName(slot) + ", outside the modal " +
                           WindowName(Shell().activeSlot) + ": nothing happens");
            return;
        }
    if (ActiveIsModal())
        TracePress(x, y,
                   "on the desktop, outside the modal " + WindowName(Shell().activeSlot) +
                       ": nothing happens");
    else
        TracePress(x, y, "on the desktop: nothing happens");
}

}  // namespace

int PressTarget(int x, int y) { return FindTarget(x, y); }

std::vector<int> ControlsAt(int x, int y) {
    std::vector<int> controls;
    for (int control = 1; control <= kControls; ++control)
        if (Shell().controls[static_cast<size_t>(control)].Kind != kNoControl &&
            Holds(ControlRegion(control), x, y))
            controls.push_back(control);
    return controls;
}

void DispatchClick(int x, int y) {
    const int target = FindTarget(x, y);
    if (target == 0) {
        TraceNoTarget(x, y);
        return;
    }
    // A press on an inactive window only activates it.
    if (target != Shell().activeSlot) {
        TracePress(x, y, "activated " + WindowName(target));
        Activate(target);
        return;
    }
    if (Holds(TitleBand(SlotAt(target)), x, y)) {
        if (SlotAt(target).Modal != -1) {
            TracePress(x, y, "started a drag of " + WindowName(target));
            DragWindow(target);
        } else {
            TracePress(x, y,
                       "on the title band of the modal " + WindowName(target) +
                           ": a modal window does not move");
        }
        return;
    }
    if (!Holds(ClientArea(SlotAt(target)), x, y)) {
        TracePress(x, y, "on the frame of " + WindowName(target) + ": nothing happens");
        return;
    }
    // Every control under the press is handled, in number order, each against
    // its own region as it stands after the subs run before it, for as long
    // as the pressed window keeps its script and the focus.
    const PressedWindow pressed = TakePress(target);
    bool hit = false;
    for (int control = 1; control <= kControls; ++control) {
        if (!pressed.StillThere()) return;
        if (Tracing() && KindlessControlHere(control, x, y)) {
            TraceControl(x, y, control, "its GUI.SETCONTROL gave it no kind, so nothing runs");
            hit = true;
        }
        if (Shell().controls[static_cast<size_t>(control)].Kind == kNoControl) continue;
        if (!Holds(ControlRegion(control), x, y)) continue;
        hit = true;
        HandleControl(x, y, control, pressed);
    }
    if (!pressed.StillThere()) return;
    if (!hit) TracePress(x, y, "hit no control of " + WindowName(target) + ": ran window_click");
    // A hit on a control does not suppress the window's own click sub.
    RunSub("window_click", Shell().activeSlot);
}

}  // namespace zrn
