// SPDX-License-Identifier: MIT
// The message box: two centred lines in a grey box, dismissed by any key.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

// keepRunning -1: wait for a key, repaint the desktop and return.
// Any other value: wait for a key and end the shell on the text screen.
void MessageBox(const std::string& line1, const std::string& line2, int16_t keepRunning);
// The same box with "Y/N" as its bottom line: true for Y or Enter, false
// for N or Esc (letters in either case); other keys are ignored. Repaints
// the desktop after.
bool AskYesNo(const std::string& line1, const std::string& line2);

}  // namespace zrn
