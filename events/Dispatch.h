// Turning a mouse press into activation, a drag or event subs.
#pragma once

namespace zrn {

void DispatchClick(int x, int y);

}  // namespace zrn
