// Numbers of the script language: reading and rounding.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

// The number at the start of a text; 0 when none begins there.
double ReadNumber(const std::string& text);
// Whether a number begins there at all: ReadNumber gives 0 for "0" and for "abc".
bool BeginsWithNumber(const std::string& text);
// Nearest integer, halves to even, clamped to the 16-bit range.
int16_t RoundToInt(double value);

}  // namespace zrn
