// SPDX-License-Identifier: MIT
// Fuzz target: reading a window's state files back and painting what they held.
#include <algorithm>

#include "state/WindowState.h"
#include "tests/fuzz/FuzzHome.h"
#include "ui/Desktop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    zrn::fuzz::Machine machine;
    machine.OneWindow();
    // The first byte splits the rest between the record file and the text file.
    const size_t recordBytes = std::min<size_t>(size - 1, data[0] * 2u);
    machine.Write("cache/dat1_01.tmp", zrn::fuzz::Bytes(data + 1, recordBytes));
    machine.Write("cache/dat1_02.tmp",
                  zrn::fuzz::Bytes(data + 1 + recordBytes, size - 1 - recordBytes));
    machine.RunToEnd([] {
        zrn::LoadWindowState();
        zrn::DrawWindow(1);
    });
    return 0;
}
