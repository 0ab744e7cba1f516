// SPDX-License-Identifier: MIT
// Typing into a text box of the active window.
#pragma once

namespace zrn {

// Until Enter or Escape (which restores the text). Returns early when the
// control is gone after a visit to the task manager.
void EditTextBox(int control);

}  // namespace zrn
