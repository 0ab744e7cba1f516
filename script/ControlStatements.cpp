// The control statements: GUI.SETCONTROL, GUI.ERASECONTROL, GUI.DRAWCONTROL.
#include <array>
#include <optional>
#include <string_view>

#include "platform/Platform.h"
#include "script/Numbers.h"
#include "script/Statements.h"
#include "shell/State.h"
#include "ui/Controls.h"

namespace zrn {

namespace {

struct KindWord {
    std::string_view word;
    ControlKind kind;
    std::string_view forcedSize;  // width and height, or empty
};

constexpr std::array<KindWord, 7> kKinds{{
    {"BUTTON", kButton, ""},
    {"TEXTBOX", kTextBox, ""},
    {"LABEL", kLabel, ""},
    {"ICON", kIcon, "31"},
    {"CHECKBOX", kCheckBox, "12"},
    {"RADIOBUTTON", kRadioButton, ""},
    {"FRAME", kFrame, ""},
}};

// Argument 1 as a control number 1..15; nothing for anything else,
// including numbers that pass the range test but round to 0.
std::optional<size_t> ControlNumber(const Statement& statement) {
    const double value = ReadNumber(statement.args[1]);
    if (!(value > 0) || value > kControls) return std::nullopt;
    const int16_t number = RoundToInt(value);
    if (number == 0) return std::nullopt;
    return static_cast<size_t>(number);
}

}  // namespace

void SetControlStatement(const Statement& statement, int) {
    const std::optional<size_t> number = ControlNumber(statement);
    if (!number) return;
    // The kind word is not trimmed: a blank in front of it matches nothing.
    const std::string word = UpperCase(statement.args[2]);
    const KindWord* kind = nullptr;
    for (const KindWord& entry : kKinds)
        if (entry.word == word) kind = &entry;
    std::string width = statement.args[6], height = statement.args[7];
    if (kind && !kind->forcedSize.empty()) width = height = std::string(kind->forcedSize);

    ShellState& shell = Shell();
    ControlRecord& control = shell.controls[*number];
    control.Kind = kind ? kind->kind : kNoControl;
    shell.controlText[*number] = statement.args[3];
    control.Left = NumberArgument(statement.args[4]);
    control.Top = NumberArgument(statement.args[5]);
    control.Width = NumberArgument(width);
    control.Height = NumberArgument(height);
}

void EraseControlStatement(const Statement& statement, int) {
    const std::optional<size_t> number = ControlNumber(statement);
    if (!number) return;
    ShellState& shell = Shell();
    ControlRecord& control = shell.controls[*number];
    // State survives, so a check box set again under this number keeps its tick.
    control.Left = control.Top = control.Width = control.Height = 0;
    control.Kind = kNoControl;
    shell.controlText[*number].clear();
}

void DrawControlStatement(const Statement& statement, int) {
    const std::optional<size_t> number = ControlNumber(statement);
    if (!number) return;
    const int control = static_cast<int>(*number);
    HideCursor();
    switch (Shell().controls[*number].Kind) {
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
}

}  // namespace zrn
