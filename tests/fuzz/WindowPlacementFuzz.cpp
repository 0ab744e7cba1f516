// SPDX-License-Identifier: MIT
// Fuzz target: the window's placement file (cache\WINDOW.DAT), read and kept on a screen.
#include <vector>

#include "platform/window/WindowPlacement.h"
#include "tests/fuzz/FuzzHome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto placement = zrn::ParseWindowPlacement(zrn::fuzz::Bytes(data, size));
    if (!placement) return 0;
    // Two screens side by side, one far out, and one of no size.
    static const std::vector<zrn::ScreenArea> screens = {
        {0, 0, 1600, 1200}, {1600, -300, 800, 600}, {-32767, 30000, 16384, 2767}, {5, 5, 0, 0}};
    // What the shell writes back from the kept place it must read again.
    const zrn::WindowPlacement kept = zrn::KeepOnScreen(*placement, screens);
    if (!zrn::ParseWindowPlacement(zrn::FormatWindowPlacement(kept))) __builtin_trap();
    return 0;
}
