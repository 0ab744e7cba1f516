// SPDX-License-Identifier: MIT
// The mouse layer: readers built on the driver's function 3.
#include "platform/Mouse.h"

#include "platform/Platform.h"

namespace zrn {

namespace {
struct Registers {
    int16_t ax, bx = 0, cx = 0, dx = 0;
};
Registers CallDriver(int16_t function) {
    Registers r{function};
    Sys().MouseDriver(r.ax, r.bx, r.cx, r.dx);
    return r;
}
}  // namespace

int16_t MouseButtons() {
    static constexpr int16_t kResult[4] = {0, -1, -2, -3};
    return kResult[CallDriver(3).bx & 3];
}

int16_t MouseX() { return CallDriver(3).cx; }
int16_t MouseY() { return CallDriver(3).dx; }
int16_t ResetMouse() { return CallDriver(0).ax == 0 ? 0 : -1; }

}  // namespace zrn
