// Typing into a text box of the active window.
#pragma once

namespace zrn {

// Until Enter or Escape (which restores the text). Returns early when the
// control is gone after a visit to the task manager.
void EditTextBox(int control);

// How many characters typing may give a text box this wide: (Width - 10) / 8
// rounded towards minus infinity (Width 90 takes 10, Width 17 none, Width 5 -1).
int TextBoxMaximumLength(int widthPx);

}  // namespace zrn
