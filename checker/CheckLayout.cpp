// SPDX-License-Identifier: MIT
// Checking where a script puts its window and controls, as plain numbers
// give them: on the screen, inside the client area, apart from each other.
#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "checker/Check.h"
#include "platform/Graphics.h"
#include "script/Language.h"
#include "script/Numbers.h"
#include "script/Parse.h"
#include "state/State.h"
#include "ui/Geometry.h"
#include "ui/IconFile.h"

namespace zrn {

namespace {

// Stands for '%' and '{' while a line is parsed, so that no placeholder or
// variable is filled in and every argument built from one can be told apart.
constexpr char kUnknownMark = '\x01';

// Swapping one character for one keeps the text's length, so sizes measured on an argument without
// the mark are those of the script's own text. A closing '}' stays, as the mark alone tells a
// built argument apart.
std::string Masked(std::string text) {
    std::replace(text.begin(), text.end(), '%', kUnknownMark);
    std::replace(text.begin(), text.end(), '{', kUnknownMark);
    return text;
}

// Position 1 is the statement's first argument as the callers here count, up to 7 for a control's
// height. The index is not range-checked, so args must reach that far.
std::string Text(const Statement& statement, int position) {
    return statement.args[static_cast<size_t>(position)];
}

// A number the line gives as it stands; nothing for one from a placeholder
// or a word that is no number (reported on its own).
std::optional<int16_t> Known(const Statement& statement, int position) {
    const std::string text = Text(statement, position);
    // The mark is looked for anywhere in the argument, not just at its start: "12%x%" begins with
    // a number, yet the value it has at run time is not 12.
    if (text.find(kUnknownMark) != std::string::npos || !BeginsWithNumber(text))
        return std::nullopt;
    return RoundToInt(ReadNumber(text));
}

// Corners are inclusive, so sharing one column or row counts. Columns 0 to 9 and 10 to 19 do not
// overlap, since 10 <= 9 fails; 0 to 10 and 10 to 19 do.
bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Kinds that take presses or keys: two of them on one spot hide one another.
bool Solid(int16_t kind) {
    // Labels, radio buttons and frames are not in this list, so CheckOverlaps passes them by; a
    // label's text has its own test in CheckLabelTexts.
    return kind == kButton || kind == kTextBox || kind == kIcon || kind == kCheckBox;
}

// The lines of a label, each without the trailing blanks that paint nothing.
std::vector<std::string> LabelLines(const std::string& text) {
    // The result has at least one line: an empty text gives one empty line, and "A||" gives "A"
    // and an empty line.
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find("||", start);
        // On the last line bar is npos, and substr cuts the oversized count down to what is left
        // of the text.
        lines.push_back(TrimRight(text.substr(start, bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 2;
    }
    return lines;
}

// Whether painting `now` over `before` leaves some of `before` showing.
bool LeavesTail(const std::string& before, const std::string& now) {
    // Lines are compared by length alone, each with the one at the same height. "Hello||World"
    // under "Hi" leaves a tail since 5 > 2; a line the new text lacks counts as length 0, so an
    // old blank line leaves none.
    const std::vector<std::string> old = LabelLines(before), fresh = LabelLines(now);
    for (size_t i = 0; i < old.size(); ++i)
        if (old[i].size() > (i < fresh.size() ? fresh[i].size() : 0)) return true;
    return false;
}

// The word is used in findings only; "control" stands in for a kind the table does not list.
std::string KindWord(int16_t kind) {
    for (const KindEntry& entry : KindTable())
        if (entry.kind == kind) return LowerCase(std::string(entry.word));
    return "control";
}

// What a stretch knows of one control. The kind may be filled in while known is false, so the
// place and size in the record count only once known is true.
struct Control {
    bool known = false;  // every number of its place and size is
    ControlRecord record;
    int line = 0;                          // its GUI.SETCONTROL
    bool setHere = false;                  // by the stretch being checked
    std::optional<std::string> labelText;  // nothing when not known
};

// The pixels a label's text paints from (left, top): 8 a character, lines
// 17 apart, 16 high; nothing for a text that paints none.
std::optional<ScreenRect> PaintedLabel(const std::string& text, int left, int top) {
    // Worked example: "Name||Address" at (10, 20) has 7 characters in its widest line and two
    // lines, so it is 56 wide and 17 + 16 = 33 high, and covers columns 10 to 65 and rows 20 to
    // 52.
    const std::vector<std::string> lines = LabelLines(text);
    size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    if (widest == 0) return std::nullopt;
    const int widthPx = 8 * static_cast<int>(widest);
    const int heightPx = 17 * (static_cast<int>(lines.size()) - 1) + 16;
    return ScreenRect{left, top, left + widthPx - 1, top + heightPx - 1};
}

// The window and controls as a stretch leaves them, as far as plain numbers tell.
struct Layout {
    std::optional<ScriptSlot> window;  // nothing: not known
    // The line that last set or centred the window; findings about its size and place are reported
    // there.
    int windowLine = 0;
    bool windowSetHere = false;
    // Indexed by control number. The checks walk from 1 to kControls, so entry 0 is never looked
    // at.
    std::array<Control, kControls + 1> controls;
};

// Follows one stretch: Line is fed its lines in order and updates the layout, warning at once
// about what one line shows (a set that is lost, a text too long, a tail left behind). Finish then
// checks the layout as a whole, so only the final places of window and controls are judged, not
// those in between.
class StretchCheck {
public:
    // The layout is a copy of its own, but labels and findings are held by reference: they must
    // outlive the check, and changes to them reach the caller.
    StretchCheck(Layout start, std::map<int, std::string>& labels, std::vector<Finding>& findings)
        : layout_(std::move(start)), labels_(labels), findings_(findings) {
        // What the start layout brings along was checked in the stretch that set it. Clearing the
        // flags keeps those findings from being repeated by every later stretch.
        layout_.windowSetHere = false;
        for (Control& control : layout_.controls) control.setHere = false;
    }

    void Line(int line, const std::string& text) {
        if (lost_) return;
        if (text == kJumpTarget) {
            // Lines before a label need not have run before those after it.
            setSinceDraw_.clear();
            // Only the two notes on undrawn changes are dropped at a label; the window, the
            // controls and the label texts stay as the lines above left them.
            shorterLabel_.clear();
            return;
        }
        // The text must be masked before it is parsed; masked afterwards, arguments with values
        // already filled in would pass for plain ones.
        const Statement statement = ParseStatement(Masked(text), CheckerPlaceholders());
        const StatementEntry* entry = FindStatement(statement.command);
        if (!entry || statement.quoteLeftOpen) return;
        const std::string& word = statement.command;
        if (word == "GUI.SETWINDOW") {
            SetWindow(line, statement);
        } else if (word == "GUI.CENTERWINDOW") {
            CentreWindow(line);
        } else if (word == "GUI.ERASEWINDOW") {
            // With the window unknown, CheckControls still finds overlaps and negative places but
            // compares nothing with a client area.
            layout_.window.reset();
        } else if (word == "GUI.SETCONTROL") {
            SetControl(line, statement);
        } else if (word == "GUI.ERASECONTROL") {
            if (const auto n = Number(statement)) {
                layout_.controls[*n] = {};
                labels_.erase(static_cast<int>(*n));
            }
        } else if (word == "GUI.DRAWCONTROL") {
            DrawControl(line, statement);
        } else if (word == "GUI.DRAWWINDOW") {
            // A window draw repaints everything, so no earlier set is still undrawn and no old
            // label text is left to show through.
            setSinceDraw_.clear();
            shorterLabel_.clear();
        } else if ((word == "GUI.UNLOAD" || word == "GUI.RELOAD") &&
                   UpperCase(Text(statement, 1)) == "ME") {
            // What this window was left as is checked; another window is
            // active now, and nothing more is known.
            CheckWindow();
            CheckControls();
            // From here Line ignores the rest of the stretch, and Finish does not run the two
            // checks a second time.
            lost_ = true;
        }
    }

    // The stretch's end: what it leaves on the screen.
    Layout Finish() {
        // When the window was unloaded or reloaded, the checks ran at that line already; running
        // them again would double each finding.
        if (!lost_) {
            CheckWindow();
            CheckControls();
        }
        return layout_;
    }

private:
    void Warn(int line, FindingName name, std::string text) {
        findings_.push_back({line, Severity::Warning, name, std::move(text)});
    }

    // Gives nothing for a number that is built at run time. Callers use the result as an index
    // into layout_.controls with no further test, so it must not exceed kControls.
    std::optional<size_t> Number(const Statement& statement) const {
        if (Text(statement, 1).find(kUnknownMark) != std::string::npos) return std::nullopt;
        return ControlNumberOf(Text(statement, 1));
    }

    void SetWindow(int line, const Statement& statement) {
        const auto left = Known(statement, 2), top = Known(statement, 3);
        const auto width = Known(statement, 4), height = Known(statement, 5);
        layout_.windowLine = line;
        layout_.windowSetHere = true;
        // One unknown number makes the whole window unknown. Keeping the former window instead
        // would have controls measured against a client area that no longer holds.
        if (!left || !top || !width || !height) {
            layout_.window.reset();
            return;
        }
        ScriptSlot slot;
        slot.Left = *left;
        slot.Top = *top;
        slot.Width = *width;
        slot.Height = *height;
        layout_.window = slot;
    }

    void CentreWindow(int line) {
        if (!layout_.window) return;
        ScriptSlot& slot = *layout_.window;
        // A size of zero or less is left where it stands; CheckWindow reports the negative ones.
        if (slot.Width <= 0 || slot.Height <= 0) return;
        // Dividing by 2.0 keeps the half pixel for RoundToInt to settle. On a screen 640 wide, a
        // window of 300 gets left (640 - 300) / 2 = 170.
        slot.Left = RoundToInt((kScreenWidthPx - slot.Width) / 2.0);
        slot.Top = RoundToInt((kScreenHeightPx - slot.Height) / 2.0);
        // The centring line now decides the place, so later findings on the window point to it and
        // not to the line that set the size.
        layout_.windowLine = line;
        layout_.windowSetHere = true;
    }

    void SetControl(int line, const Statement& statement) {
        const auto n = Number(statement);
        if (!n) return;
        const KindEntry* kind = FindKind(UpperCase(Text(statement, 2)));
        // An entry still in setSinceDraw_ means that neither a draw nor a jump label came between
        // the two sets. Past a label the order of running is open, so no warning is given there.
        if (const auto first = setSinceDraw_.find(*n); first != setSinceDraw_.end())
            Warn(line, FindingName::SetTwice,
                 "control " + std::to_string(*n) + " is set again before anything drew it: " +
                     "what line " + std::to_string(first->second) + " set is lost");
        setSinceDraw_[*n] = line;
        Control& control = layout_.controls[*n];
        // The record is emptied first, so that if an argument below turns out unknown, nothing of
        // the former control is taken for the new one.
        control = {};
        control.line = line;
        control.setHere = true;
        if (!kind) return;
        control.record.Kind = kind->kind;
        const std::string text = Text(statement, 3);
        const bool textKnown = text.find(kUnknownMark) == std::string::npos;
        // This comes before the return for unknown places: whether a shorter text leaves a tail
        // depends on the texts alone, not on where the label stands.
        if (kind->kind == kLabel) LabelSet(static_cast<int>(*n), text, textKnown);
        std::optional<int16_t> width = Known(statement, 6), height = Known(statement, 7);
        // A kind with a forced size ignores what the line says, so even a width or height from a
        // placeholder becomes known here.
        if (!kind->forcedSize.empty())
            width = height = RoundToInt(ReadNumber(std::string(kind->forcedSize)));
        const auto left = Known(statement, 4), top = Known(statement, 5);
        if (!left || !top || !width || !height) return;
        control.known = true;
        control.record.Left = *left;
        control.record.Top = *top;
        control.record.Width = *width;
        control.record.Height = *height;
        if (kind->kind == kTextBox && TextBoxMaximumLength(*width) < 1)
            Warn(line, FindingName::NarrowTextBox,
                 "a text box " + std::to_string(*width) +
                     " wide takes no character: typing needs a width of 18 or more");
        // A safe value "{name}" is filled in when the line runs.
        if (textKnown && text.find('{') == std::string::npos)
            CheckTextFits(line, *n, control, text);
    }

    // A button's caption wider than the button, a text box's text longer
    // than the box shows; a label's text is checked against the controls it
    // may run over once the stretch is done.
    void CheckTextFits(int line, size_t n, Control& control, const std::string& text) {
        // A character counts as 8 pixels: "Cancel" needs 48, so a button 40 wide is reported and
        // one of 48 is not. A text box too narrow for any character is skipped, as SetControl has
        // warned of it already.
        const ControlRecord& r = control.record;
        const int length = static_cast<int>(text.size());
        const std::string what = KindWord(r.Kind) + " " + std::to_string(n);
        if (r.Kind == kButton && 8 * length > r.Width) {
            Warn(line, FindingName::LongText,
                 what + "'s caption '" + text + "' is " + std::to_string(8 * length) +
                     " pixels wide, wider than the button (" + std::to_string(r.Width) +
                     "): it sticks out on both sides");
        } else if (r.Kind == kTextBox && TextBoxMaximumLength(r.Width) >= 1 &&
                   length > TextBoxMaximumLength(r.Width)) {
            Warn(line, FindingName::LongText,
                 what + "'s text is " + std::to_string(length) + " characters, more than the " +
                     std::to_string(TextBoxMaximumLength(r.Width)) + " a text box " +
                     std::to_string(r.Width) + " wide shows: it runs past the box");
        } else if (r.Kind == kLabel) {
            // Kept for CheckLabelTexts, which needs the other controls' final places. It is
            // reached only when the label's place, size and text are all known.
            control.labelText = text;
        }
    }

    void LabelSet(int n, const std::string& text, bool known) {
        // The old text is compared before it is replaced below. "Loading" followed by "Done"
        // leaves a note, since 7 > 4, and DrawControl turns it into a warning; a text that covers
        // the old one, or an unknown one, removes the note.
        const auto before = labels_.find(n);
        if (known && before != labels_.end() && LeavesTail(before->second, text))
            shorterLabel_[static_cast<size_t>(n)] = before->second;
        else
            shorterLabel_.erase(static_cast<size_t>(n));
        if (known)
            labels_[n] = text;
        else
            labels_.erase(n);
    }

    void DrawControl(int line, const Statement& statement) {
        const auto n = Number(statement);
        if (!n) return;
        // Once drawn, the control may be set again without its earlier setting being lost.
        setSinceDraw_.erase(*n);
        const auto shorter = shorterLabel_.find(*n);
        if (shorter == shorterLabel_.end()) return;
        Warn(line, FindingName::ShorterLabel,
             "GUI.DRAWCONTROL " + std::to_string(*n) + " paints the label's new text over '" +
                 shorter->second +
                 "' without clearing it: the old text's tail stays (GUI.DRAWWINDOW repaints "
                 "the window)");
        // Erased only after the message has used the text; the note goes so that a second draw
        // does not repeat the warning.
        shorterLabel_.erase(shorter);
    }

    void CheckWindow() {
        // A window taken over from the load sub is not judged again unless this stretch set or
        // centred it.
        if (!layout_.window || !layout_.windowSetHere) return;
        const ScriptSlot& w = *layout_.window;
        const int line = layout_.windowLine;
        const std::string size = std::to_string(w.Width) + " x " + std::to_string(w.Height);
        if (w.Width < 0 || w.Height < 0) {
            Warn(line, FindingName::WindowSize,
                 "the window's size " + size + " is negative: nothing of it is drawn");
            return;
        }
        // Equality counts: a window exactly as wide or as high as the screen is reported too. Both
        // size findings return early, so such a window gets no second finding about its place.
        if (w.Width >= kScreenWidthPx || w.Height >= kScreenHeightPx) {
            Warn(line, FindingName::WindowSize,
                 "the window (" + size + ") is larger than the 640 x 480 screen: it is cut");
            return;
        }
        const ScreenRect r = WindowRect(w);
        const std::string place =
            "the window at left " + std::to_string(w.Left) + ", top " + std::to_string(w.Top);
        // The screen's last column is kScreenWidthPx - 1, so a window starting at kScreenWidthPx
        // shows nothing. This test has to come first, because a window wholly off the screen would
        // meet the one for partly off as well.
        if (r.x2 < 0 || r.y2 < 0 || r.x1 >= kScreenWidthPx || r.y1 >= kScreenHeightPx)
            Warn(line, FindingName::OffScreen,
                 place + " (" + size + ") lies wholly off the 640 x 480 screen");
        else if (r.x1 < 0 || r.y1 < 0 || r.x2 >= kScreenWidthPx || r.y2 >= kScreenHeightPx)
            Warn(line, FindingName::OffScreen,
                 place + " (" + size + ") lies partly off the 640 x 480 screen");
    }

    // Gives the limits in the coordinates controls are placed with: a client area from column 100
    // to 399 has last column 299.
    static std::string Extent(const ScreenRect& client) {
        return " (its last column is " + std::to_string(client.x2 - client.x1) +
               " and its last row " + std::to_string(client.y2 - client.y1) + ")";
    }

    // The pixels a control shows: an icon its 31 x 31 image, a check box its box.
    static ScreenRect Shown(const ScriptSlot& window, const ControlRecord& record) {
        ScreenRect r = ControlRectIn(window, record);
        if (record.Kind == kIcon) {
            // The image counts from the top-left corner whatever size the record holds; at 31
            // pixels, an icon at column 10 ends at column 40.
            r.x2 = r.x1 + kIconSizePx - 1;
            r.y2 = r.y1 + kIconSizePx - 1;
        }
        return r;
    }

    void CheckControls() {
        const bool windowKnown = layout_.window.has_value();
        for (size_t n = 1; n <= kControls; ++n) {
            const Control& c = layout_.controls[n];
            if (!c.known || c.record.Kind == kNoControl) continue;
            // A control left by the load sub is looked at again only if this stretch set the
            // window, since that can put it outside the new client area.
            if (!c.setHere && !layout_.windowSetHere) continue;
            const std::string what = KindWord(c.record.Kind) + " " + std::to_string(n);
            if (c.record.Left < 0 || c.record.Top < 0) {
                // A negative place does not depend on the window, so the stretch that set the
                // control has reported it. The control is passed over either way.
                if (c.setHere)
                    Warn(c.line, FindingName::OutsideClient,
                         what + " stands at a negative place (" + std::to_string(c.record.Left) +
                             ", " + std::to_string(c.record.Top) +
                             "): controls are placed from the client area's top-left corner");
                continue;
            }
            if (!windowKnown || c.record.Kind == kRadioButton || c.record.Kind == kFrame) continue;
            const ScreenRect client = ClientRect(*layout_.window);
            const ScreenRect shown = Shown(*layout_.window, c.record);
            // The finding goes to the line that brought the conflict about: the control's own if
            // it was set here, else the one that set the window.
            const int line = c.setHere ? c.line : layout_.windowLine;
            // Negative places were sorted out above, so a control lying partly outside can only
            // stick out on the right or at the bottom, and just these two edges are tested.
            if (!Overlaps(client, shown))
                Warn(line, FindingName::OutsideClient,
                     what + " lies wholly outside the window's client area" + Extent(client));
            else if (shown.x2 > client.x2 || shown.y2 > client.y2)
                Warn(line, FindingName::OutsideClient,
                     what + " lies partly outside the window's client area" + Extent(client));
        }
        // These two compare controls with each other, so they run even when the window is unknown.
        CheckOverlaps();
        CheckLabelTexts();
    }

    void CheckOverlaps() {
        ScriptSlot origin;  // places relative to the client area are enough here
        for (size_t a = 1; a <= kControls; ++a) {
            const Control& first = layout_.controls[a];
            if (!first.known || !Solid(first.record.Kind)) continue;
            // Starting past a visits each pair once, so an overlap is not reported from both
            // sides.
            for (size_t b = a + 1; b <= kControls; ++b) {
                const Control& second = layout_.controls[b];
                if (!second.known || !Solid(second.record.Kind)) continue;
                // A pair that the load sub left as it is was reported when that sub was checked.
                if (!first.setHere && !second.setHere) continue;
                if (!Overlaps(Shown(origin, first.record), Shown(origin, second.record))) continue;
                // The control set last is blamed. If just one was set here it is that one,
                // whatever the line numbers say, as the load sub ran earlier even when it stands
                // further down the script; if both were, the higher line counts.
                const bool secondLater =
                    !first.setHere || (second.setHere && second.line > first.line);
                const Control& later = secondLater ? second : first;
                const size_t laterNumber = secondLater ? b : a, otherNumber = secondLater ? a : b;
                const Control& other = secondLater ? first : second;
                Warn(later.line, FindingName::Overlap,
                     KindWord(later.record.Kind) + " " + std::to_string(laterNumber) +
                         " overlaps " + KindWord(other.record.Kind) + " " +
                         std::to_string(otherNumber) +
                         ": a press on the overlap goes to both, and one hides the other");
            }
        }
    }

    // A label's text that runs beyond its own box over a control that takes
    // presses: the text is painted under or over it, and a press there goes to both.
    void CheckLabelTexts() {
        ScriptSlot origin;
        for (size_t a = 1; a <= kControls; ++a) {
            const Control& label = layout_.controls[a];
            if (!label.known || label.record.Kind != kLabel || !label.labelText) continue;
            const ScreenRect box = ControlRectIn(origin, label.record);
            const auto painted = PaintedLabel(*label.labelText, box.x1, box.y1);
            // Text that stays within the label's own box cannot reach anything the box does not.
            if (!painted || (painted->x2 <= box.x2 && painted->y2 <= box.y2)) continue;
            const ScreenRect& text = *painted;
            for (size_t b = 1; b <= kControls; ++b) {
                const Control& other = layout_.controls[b];
                if (b == a || !other.known || !Solid(other.record.Kind)) continue;
                if (!label.setHere && !other.setHere) continue;
                const ScreenRect shown = Shown(origin, other.record);
                // Only controls that the text reaches and the box does not are meant: here the
                // length of the text is the cause, not the label's place.
                if (!Overlaps(text, shown) || Overlaps(box, shown)) continue;
                Warn(label.setHere ? label.line : other.line, FindingName::LongText,
                     "the text of label " + std::to_string(a) + " is " +
                         std::to_string(text.x2 - text.x1 + 1) + " x " +
                         std::to_string(text.y2 - text.y1 + 1) + " pixels, larger than its " +
                         std::to_string(label.record.Width) + " x " +
                         std::to_string(label.record.Height) + " box, and runs over " +
                         KindWord(other.record.Kind) + " " + std::to_string(b));
                // One finding per label is enough, for the lowest-numbered control its text runs
                // over.
                break;
            }
        }
    }

    Layout layout_;
    std::map<int, std::string>& labels_;  // the script's label texts by number, script-wide
    std::vector<Finding>& findings_;
    std::map<size_t, int> setSinceDraw_;          // control to the line that set it
    std::map<size_t, std::string> shorterLabel_;  // control to the longer text it covers
    bool lost_ = false;
};

}  // namespace

// Checks the load sub first, wherever it stands, then each other stretch from a copy of the layout
// it left, and last looks for buttons and icons without a sub to answer them. Findings are
// appended in that order, not by line.
void CheckLayout(const std::vector<Stretch>& stretches, const std::set<std::string>& subs,
                 std::vector<Finding>& findings) {
    // The other subs run after the load sub: they start from what it leaves.
    std::map<int, std::string> labels;
    // Stays empty when there is no load sub: the window is unknown and no control is set.
    Layout loaded;
    const auto load = std::find_if(stretches.begin(), stretches.end(),
                                   [](const Stretch& s) { return s.sub == "script_load"; });
    if (load != stretches.end()) {
        StretchCheck check({}, labels, findings);
        for (const auto& [line, text] : load->lines) check.Line(line, text);
        loaded = check.Finish();
    }
    for (auto stretch = stretches.begin(); stretch != stretches.end(); ++stretch) {
        if (stretch == load) continue;
        StretchCheck check(loaded, labels, findings);
        for (const auto& [line, text] : stretch->lines) check.Line(line, text);
        // The layout returned is dropped on purpose of the order: each stretch starts from the
        // load sub's layout, not from its neighbour's. The label texts do carry over, through
        // labels.
        check.Finish();
    }

    // A button or icon that nothing answers.
    const bool windowClick = subs.contains("window_click");
    // Control numbers already reported, so a button set in several places gets one finding, at the
    // first.
    std::set<size_t> told;
    for (const Stretch& stretch : stretches)
        for (const auto& [line, text] : stretch.lines) {
            // The lines are parsed afresh because this looks at every set in every stretch, also
            // those after an unload, where StretchCheck has stopped following.
            const Statement statement = ParseStatement(Masked(text), CheckerPlaceholders());
            if (statement.command != "GUI.SETCONTROL" ||
                Text(statement, 1).find(kUnknownMark) != std::string::npos)
                continue;
            const auto n = ControlNumberOf(Text(statement, 1));
            const KindEntry* kind = FindKind(UpperCase(Text(statement, 2)));
            if (!n || !kind || (kind->kind != kButton && kind->kind != kIcon) || windowClick)
                continue;
            const std::string sub = EventSubFor(static_cast<int>(*n), kind->kind);
            // The number is inserted only if the sub is missing, as && stops before it otherwise.
            // A control whose sub exists as an icon can thus still be reported where it is set as
            // a button.
            if (!subs.contains(sub) && told.insert(*n).second)
                findings.push_back({line, Severity::Warning, FindingName::NoClickSub,
                                    KindWord(kind->kind) + " " + std::to_string(*n) +
                                        " has no sub " + sub +
                                        " and the script no window_click: pressing it does "
                                        "nothing"});
        }
}

}  // namespace zrn
