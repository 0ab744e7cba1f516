// SPDX-License-Identifier: MIT
// Fuzz target: a whole script through the checker, read and reported as
// zrncheck reads and reports it; the input itself stands as a LOAD target
// and as an icon file for lines that name it.
#include "checker/Check.h"
#include "tests/fuzz/FuzzHome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zrn::fuzz::Machine machine;
    machine.Write("scripts/f.zsf", zrn::fuzz::Bytes(data, size));
    if (const auto findings = zrn::CheckScriptFile("scripts/f.zsf"))
        for (const zrn::Finding& finding : *findings) zrn::FindingLine("scripts/f.zsf", finding);
    return 0;
}
