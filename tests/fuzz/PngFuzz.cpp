// SPDX-License-Identifier: MIT
// Fuzz target: the icon converter's PNG reader, at the icon's size and scaled to fit.
#include "icontool/IconConvert.h"
#include "tests/fuzz/FuzzHome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string png = zrn::fuzz::Bytes(data, size);
    zrn::IconOptions options;
    options.background = size > 0 ? data[size - 1] % 16 : 15;
    zrn::PngToIcon(png, options);
    options.fit = true;
    zrn::PngToIcon(png, options);
    return 0;
}
