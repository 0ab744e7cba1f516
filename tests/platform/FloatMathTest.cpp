// SPDX-License-Identifier: MIT
// The system's own floor, rounding, neighbours and remainders against the C library's, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/FloatMath.h"

namespace zrn {
namespace {

// Feeds the same arguments to the platform's math functions and to their C library counterparts,
// and takes the library's answer as the right one. EdgeValues and RandomValues supply the
// arguments, singly or in pairs, and ExpectSame judges each result by its bits. Bits are compared
// because == calls 0.0 and -0.0 equal and would hide a lost sign.
uint64_t Bits(double value) { return std::bit_cast<uint64_t>(value); }

// Equal bits, or both NaN (whose payload nothing reads).
void ExpectSame(double expected, double actual, double a, double b = 0) {
    // Only the library's result picks the branch. When it is a number, a NaN from the tested
    // function still fails below, as no number has a NaN's bits.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << a << ", " << b;
    } else {
        EXPECT_EQ(Bits(expected), Bits(actual))
            << a << ", " << b << ": " << expected << " vs " << actual;
    }
}

// The awkward values: zeros, halves, whole and near-whole numbers around
// 2^52 and 2^53, the subnormal range, the largest double, infinities, NaN.
std::vector<double> EdgeValues() {
    const double inf = std::numeric_limits<double>::infinity();
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 rounds to 1, so rounding by
    // floor(x + 0.5) would give 1 instead of 0. From 2^52 on, doubles have no fraction, which
    // makes 4503599627370495.5 the last half.
    std::vector<double> values = {0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  0.49999999999999994,
                                  1.0,
                                  3.0,
                                  7.25,
                                  86400.0,
                                  4503599627370495.5,
                                  4503599627370496.0,
                                  4503599627370497.0,
                                  9007199254740993.0,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::min() / 3,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::epsilon(),
                                  1e300,
                                  1e-300,
                                  inf,
                                  std::numeric_limits<double>::quiet_NaN()};
    // The count is taken before the loop because the loop makes the vector grow; testing against
    // size() would never end.
    const size_t n = values.size();
    for (size_t i = 0; i < n; ++i) values.push_back(-values[i]);
    return values;
}

// Random bit patterns reach every exponent; random small numbers the
// values scripts and clocks really use.
std::vector<double> RandomValues() {
    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(20270103);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) values.push_back(std::bit_cast<double>(random()));
    std::uniform_real_distribution<double> small(-100000, 100000);
    for (int i = 0; i < 20000; ++i) values.push_back(small(random));
    // Whole and half numbers from -500 to 500, for example 1003 / 2 - 500 = 1.5. The other random
    // values hardly ever hit such ties.
    for (int i = 0; i < 2000; ++i) values.push_back(static_cast<double>(random() % 2001) / 2 - 500);
    return values;
}

// nearbyint follows the current rounding mode, which by default sends ties to the even neighbour:
// 0.5 to 0, but 1.5 and 2.5 both to 2.
TEST(FloatMath, OneArgumentFunctionsMatchTheLibrary) {
    std::vector<double> values = EdgeValues();
    for (double v : RandomValues()) values.push_back(v);
    for (double v : values) {
        ExpectSame(std::floor(v), Floor(v), v);
        ExpectSame(std::nearbyint(v), RoundHalfEven(v), v);
    }
}

TEST(FloatMath, NeighboursMatchTheLibrary) {
    const std::vector<double> edges = EdgeValues();
    // Pairing each value with itself and its negative covers equal arguments, where the second is
    // returned: from 0.0 toward -0.0 gives -0.0.
    for (double from : edges)
        for (double toward : edges)
            ExpectSame(std::nextafter(from, toward), NextAfter(from, toward), from, toward);
    const std::vector<double> values = RandomValues();
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        ExpectSame(std::nextafter(values[i], values[i + 1]), NextAfter(values[i], values[i + 1]),
                   values[i], values[i + 1]);
}

TEST(FloatMath, RemaindersMatchTheLibrary) {
    const std::vector<double> edges = EdgeValues();
    // Includes the cases without a numeric answer, a zero divisor or an infinite dividend, both
    // NaN. An infinite divisor returns a finite dividend unchanged.
    for (double a : edges)
        for (double b : edges) ExpectSame(std::fmod(a, b), Remainder(a, b), a, b);
    const std::vector<double> values = RandomValues();
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        ExpectSame(std::fmod(values[i], values[i + 1]), Remainder(values[i], values[i + 1]),
                   values[i], values[i + 1]);
    // Far apart exponents: the longest reduction, the dividend's sign kept.
    ExpectSame(std::fmod(1e308, 3e-308), Remainder(1e308, 3e-308), 1e308, 3e-308);
    // The sign follows the dividend, as in -7.25 by 3, which leaves -1.25 and not 1.75.
    ExpectSame(std::fmod(-1e308, 7.0), Remainder(-1e308, 7.0), -1e308, 7.0);
    ExpectSame(std::fmod(1e22, 86400.0), Remainder(1e22, 86400.0), 1e22, 86400.0);
}

// The grid reaches the ends of the range: 2 to the -1074 is the smallest subnormal, 0.5 to the
// -1074 overflows to infinity, and -2 to the 0.5 is NaN.
TEST(FloatMath, PowerIsTheLibrarys) {
    for (double base : {2.0, -2.0, 0.5, 10.0, 0.0, 1.7})
        for (double exponent : {3.0, -1.0, 0.5, 1.0 / 3, 100.0, -1074.0, 0.0})
            ExpectSame(std::pow(base, exponent), Power(base, exponent), base, exponent);
}

}  // namespace
}  // namespace zrn
