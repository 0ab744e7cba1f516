// SPDX-License-Identifier: MIT
// Fuzz target: the icon file readers, painting where a 31 x 31 image just fits
// inside the clip, so that larger ones test its edge.
#include "state/State.h"
#include "tests/fuzz/FuzzHome.h"
#include "ui/Icon.h"
#include "ui/IconFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zrn::fuzz::Machine machine;
    machine.OneWindow();
    machine.Write("i.icn", zrn::fuzz::Bytes(data, size));
    zrn::Shell().controls[1] = zrn::ControlRecord{137, 255, 32, 32, 0, 0, zrn::kIcon};
    zrn::Shell().controlText[1] = "i.icn";
    zrn::DrawIconFromFile(1);
    zrn::DecodeIcon(zrn::fuzz::Bytes(data, size));  // the converter's reading
    return 0;
}
