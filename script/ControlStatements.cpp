// SPDX-License-Identifier: MIT
// The control statements: GUI.SETCONTROL, GUI.ERASECONTROL, GUI.DRAWCONTROL, GUI.SETCHECKED.
#include <array>
#include <optional>
#include <string_view>

#include "platform/Platform.h"
#include "script/Flow.h"
#include "script/Language.h"
#include "script/Numbers.h"
#include "script/Statements.h"
#include "state/State.h"
#include "ui/Controls.h"
#include "ui/Desktop.h"

namespace zrn {

namespace {

constexpr std::string_view kOutOfRange = "control number out of range";

constexpr std::array<KindEntry, 7> kKinds{{
    {"BUTTON", kButton, "", "_click"},
    {"TEXTBOX", kTextBox, "", "_edit"},
    {"LABEL", kLabel, "", "_click"},
    {"ICON", kIcon, "31", "_click"},
    {"CHECKBOX", kCheckBox, "12", "_check"},
    {"RADIOBUTTON", kRadioButton, "", ""},
    {"FRAME", kFrame, "", ""},
}};

}  // namespace

std::span<const KindEntry> KindTable() { return kKinds; }

const KindEntry* FindKind(std::string_view word) {
    for (const KindEntry& entry : kKinds)
        if (entry.word == word) return &entry;
    return nullptr;
}

namespace {

// FindKind of the word upper-cased, with no copy of it.
const KindEntry* FindKindFolded(std::string_view word) {
    for (const KindEntry& entry : kKinds) {
        if (entry.word.size() != word.size()) continue;
        size_t i = 0;
        while (i < word.size() && UpperLetter(word[i]) == entry.word[i]) ++i;
        if (i == word.size()) return &entry;
    }
    return nullptr;
}

}  // namespace

std::string EventSubFor(int control, int16_t kind) {
    for (const KindEntry& entry : kKinds)
        if (entry.kind == kind && !entry.eventSuffix.empty())
            return "control" + std::to_string(control) + std::string(entry.eventSuffix);
    return {};
}

std::optional<size_t> ControlNumberOf(const std::string& argument) {
    const size_t number = ControlIndexOf(argument);
    if (number == 0) return std::nullopt;
    return number;
}

size_t ControlIndexOf(const std::string& argument) {
    int number = 0;
    if (const std::optional<int> digits = ShortDigits(argument)) {
        number = *digits;
    } else {
        const double value = ReadNumber(argument);
        if (value > 0 && value <= kControls) number = RoundToInt(value);
    }
    return number < 1 || number > kControls ? 0 : static_cast<size_t>(number);
}

std::string_view SetControlStatement(const Statement& statement, int) {
    const size_t number = ControlIndexOf(statement.args[1]);
    if (number == 0) return kOutOfRange;
    // The kind word is not trimmed: a blank in front of it matches nothing.
    const KindEntry* kind = FindKindFolded(statement.args[2]);
    const bool forced = kind && !kind->forcedSize.empty();
    const std::string forcedSize = forced ? std::string(kind->forcedSize) : std::string();
    const std::string& width = forced ? forcedSize : statement.args[6];
    const std::string& height = forced ? forcedSize : statement.args[7];

    ShellState& shell = Shell();
    ControlRecord& control = shell.controls[number];
    control.Kind = kind ? kind->kind : kNoControl;
    shell.controlText[number] = statement.args[3];
    control.Left = NumberArgument(statement.args[4]);
    control.Top = NumberArgument(statement.args[5]);
    control.Width = NumberArgument(width);
    control.Height = NumberArgument(height);
    if (!kind) return "no kind has this word (a blank in front counts): the control has no kind";
    return {};
}

std::string_view EraseControlStatement(const Statement& statement, int) {
    const std::optional<size_t> number = ControlNumberOf(statement.args[1]);
    if (!number) return kOutOfRange;
    ShellState& shell = Shell();
    ControlRecord& control = shell.controls[*number];
    // State survives, so a check box set again under this number keeps its tick.
    control.Left = control.Top = control.Width = control.Height = 0;
    control.Kind = kNoControl;
    shell.controlText[*number].clear();
    return {};
}

std::string_view DrawControlStatement(const Statement& statement, int) {
    const std::optional<size_t> number = ControlNumberOf(statement.args[1]);
    if (!number) return kOutOfRange;
    const int control = static_cast<int>(*number);
    const int16_t kind = Shell().controls[*number].Kind;
    HideCursor();
    switch (kind) {
        case kButton:
            DrawButton(control, ButtonLook::Raised);
            break;
        case kTextBox:
            DrawTextBox(control, Caret::Hidden);
            break;
        case kLabel:
            DrawLabel(control);
            break;
        case kIcon:
            DrawIcon(control);
            break;
        default:
            break;  // check boxes are drawn with their window
    }
    ShowCursor();
    if (kind == kCheckBox) return "check boxes are drawn with their window";
    return kind >= kButton && kind <= kIcon ? "" : "nothing draws this control's kind";
}

}  // namespace zrn

namespace zrn {

// Ticks (any number but 0) or unticks (0) a check box of the active window.
std::string_view SetCheckedStatement(const Statement& statement, int) {
    const std::optional<size_t> number = ControlNumberOf(statement.args[1]);
    if (!number) return kOutOfRange;
    ControlRecord& box = Shell().controls[*number];
    if (box.Kind != kCheckBox) return "not a check box";
    box.State = NumberArgument(statement.args[2]) != 0 ? -1 : 0;
    // A window LOAD has not drawn yet gets its boxes drawn with it.
    if (!WindowBeingLoaded(Shell().activeSlot)) DrawActiveCheckBox(static_cast<int>(*number));
    return {};
}

}  // namespace zrn
