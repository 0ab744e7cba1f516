// SPDX-License-Identifier: MIT
// The few functions of real numbers the system uses, without the maths library at start.
#pragma once

namespace zrn {

// The same results as the C library's floor, nearbyint (halves to even, the
// default rounding), nextafter and fmod, bit for bit: each is exact, so
// computing it here needs no copy of anyone's code. Loading the maths
// library for them would cost every start of a program.
double Floor(double value);
double RoundHalfEven(double value);
double NextAfter(double from, double toward);
double Remainder(double dividend, double divisor);  // fmod: the dividend's sign
// pow, which is not exact: the C library's own, its library loaded at the
// first call.
double Power(double base, double exponent);

}  // namespace zrn
