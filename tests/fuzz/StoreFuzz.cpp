// SPDX-License-Identifier: MIT
// Fuzz target: the store's reader, and writing back what it read.
#include <string>

#include "script/Store.h"
#include "tests/fuzz/FuzzHome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const zrn::Variables variables = zrn::ParseStore(zrn::fuzz::Bytes(data, size));
    // What was read must read back the same once written.
    if (zrn::ParseStore(zrn::FormatStore(variables)) != variables) __builtin_trap();
    return 0;
}
