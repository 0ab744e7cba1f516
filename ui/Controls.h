// SPDX-License-Identifier: MIT
// Painting the controls of the active window. Callers hide the cursor and
// set the clip; none of these does.
#pragma once

namespace zrn {

enum class ButtonLook { Raised, Pressed };
enum class Caret { Hidden, Shown };

void DrawButton(int control, ButtonLook look);
void DrawTextBox(int control, Caret caret);
void DrawLabel(int control);
void DrawIcon(int control);      // a missing or unusable file draws nothing
void DrawCheckBox(int control);  // nothing for control 0 or another kind

// The text row of a button caption or text box: y1 + (height - 14) / 2,
// rounded half to even.
int ControlTextRow(int y1, int height);

}  // namespace zrn
