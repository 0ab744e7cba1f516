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

// Each row holds the word, the kind, the side forced on both width and height (empty for none) and
// the ending of the event sub's name (empty for no event).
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

// Compares exactly, so the caller must pass the word in capitals.
const KindEntry* FindKind(std::string_view word) {
    for (const KindEntry& entry : kKinds)
        if (entry.word == word) return &entry;
    return nullptr;
}

namespace {

// FindKind of the word upper-cased, with no copy of it.
const KindEntry* FindKindFolded(std::string_view word) {
    for (const KindEntry& entry : kKinds) {
        // Equal lengths first: the loop below indexes both words with the same i.
        if (entry.word.size() != word.size()) continue;
        size_t i = 0;
        while (i < word.size() && UpperLetter(word[i]) == entry.word[i]) ++i;
        if (i == word.size()) return &entry;
    }
    return nullptr;
}

}  // namespace

// Control 3 as a text box gives "control3_edit". A radio button, a frame or an unknown kind gives
// an empty name.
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

// Gives 0 for anything that is no control number, so 0 never stands for a control. ControlNumberOf
// turns that 0 into nullopt.
size_t ControlIndexOf(const std::string& argument) {
    int number = 0;
    if (const std::optional<int> digits = ShortDigits(argument)) {
        number = *digits;
    } else {
        const double value = ReadNumber(argument);
        // The range is tested on the double, before rounding, so a huge value never reaches the
        // conversion to int. A fraction that rounds to 0 passes here and is refused by the return
        // below.
        if (value > 0 && value <= kControls) number = RoundToInt(value);
    }
    return number < 1 || number > kControls ? 0 : static_cast<size_t>(number);
}

size_t ControlIndexOf(const Statement& statement) {
    // A negative index means not worked out yet. The answer, 0 for a bad number included, is
    // stored in the statement, so args[1] is read once and must not change afterwards. The int8_t
    // holds numbers up to 127, which bounds kControls.
    if (statement.controlIndex < 0)
        statement.controlIndex = static_cast<int8_t>(ControlIndexOf(statement.args[1]));
    return static_cast<size_t>(statement.controlIndex);
}

std::string_view SetControlStatement(const Statement& statement, int) {
    const size_t number = ControlIndexOf(statement);
    if (number == 0) return kOutOfRange;
    // The kind word is not trimmed: a blank in front of it matches nothing.
    // Found once for the statement (the memo is the row, or kNoKind).
    static constexpr KindEntry kNoKind{"", kNoControl, "", ""};
    // A null memo means not looked up yet. A failed lookup stores the address of kNoKind, so an
    // unknown word isn't searched for again either.
    if (!statement.memo) {
        const KindEntry* found = FindKindFolded(statement.args[2]);
        statement.memo = found ? found : &kNoKind;
    }
    const KindEntry* kind = static_cast<const KindEntry*>(statement.memo);
    // Told apart by address, not by content, which works because kNoKind is static and is no row
    // of the table.
    if (kind == &kNoKind) kind = nullptr;
    const bool forced = kind && !kind->forcedSize.empty();

    ShellState& shell = Shell();
    ControlRecord& control = shell.controls[number];
    // An unknown word still rewrites the record: text, place and size are stored with kNoControl,
    // and the message is returned only at the end. State is left alone.
    control.Kind = kind ? kind->kind : kNoControl;
    shell.controlText[number] = statement.args[3];
    control.Left = NumberArgument(statement, 4);
    control.Top = NumberArgument(statement, 5);
    // One number serves both sides: an ICON is 31 by 31 and a CHECKBOX 12 by 12, whatever
    // arguments 6 and 7 say.
    const int16_t forcedSize = forced ? NumberArgument(std::string(kind->forcedSize)) : 0;
    control.Width = forced ? forcedSize : NumberArgument(statement, 6);
    control.Height = forced ? forcedSize : NumberArgument(statement, 7);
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
    // Every case below leaves by break, not return, so that ShowCursor follows each HideCursor.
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
    // Tests a range of kinds, so one numbered between kButton and kIcon counts as drawn; a new
    // kind placed there needs its own case above.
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
    // Ticked is stored as -1, whatever number was given: 5 becomes -1.
    box.State = NumberArgument(statement, 2) != 0 ? -1 : 0;
    // A window LOAD has not drawn yet gets its boxes drawn with it.
    if (!WindowBeingLoaded(Shell().activeSlot)) DrawActiveCheckBox(static_cast<int>(*number));
    return {};
}

}  // namespace zrn
