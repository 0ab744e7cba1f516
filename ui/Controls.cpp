// SPDX-License-Identifier: MIT
// The text row shared by button captions and text boxes.
#include "ui/Controls.h"

#include "ui/Geometry.h"

namespace zrn {

int ControlTextRow(int y1, int height) { return y1 + HalfToEven(height - 14); }

}  // namespace zrn
