// Numbers of the script language: reading and rounding.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

// The number at the start of a text; 0 when none begins there.
double ReadNumber(const std::string& text);
// Nearest integer, halves to even, clamped to the 16-bit range.
int16_t RoundToInt(double value);

}  // namespace zrn
