// SPDX-License-Identifier: MIT
// Fuzz target: CALC's expression evaluator and IF's number reading on any text.
#include <string>

#include "script/Expression.h"
#include "tests/fuzz/FuzzHome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = zrn::fuzz::Bytes(data, size);
    if (const auto value = zrn::EvaluateExpression(text)) zrn::FormatNumber(*value);
    zrn::WholeNumber(text);
    return 0;
}
