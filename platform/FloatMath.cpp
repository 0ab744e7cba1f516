// SPDX-License-Identifier: MIT
// Floor, rounding, neighbours and remainders of doubles by their bits; pow from the maths library.
#include "platform/FloatMath.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <gnu/lib-names.h>
#define ZRN_POW_LOADED 1
#endif

namespace zrn {

namespace {

// From 2^52 on every double is a whole number.
constexpr double kWholeFrom = 4503599627370496.0;

// As std::bit_cast, which not every library the page is built with has yet.
double FromBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint64_t BitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// 2^exponent for the exponents of a double's last bit, -1074 to 971.
double TwoToThe(int exponent) {
    if (exponent >= -1022) return FromBits(static_cast<uint64_t>(exponent + 1023) << 52);
    return FromBits(uint64_t{1} << (exponent + 1074));
}

// A positive finite double as mantissa * 2^exponent, the mantissa whole.
void Split(double value, uint64_t& mantissa, int& exponent) {
    const uint64_t bits = BitsOf(value);
    const int biased = static_cast<int>(bits >> 52);
    mantissa = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0) {
        exponent = -1074;
    } else {
        mantissa |= uint64_t{1} << 52;
        exponent = biased - 1075;
    }
}

}  // namespace

double Floor(double value) {
    if (!(std::fabs(value) < kWholeFrom)) return value;  // whole already, infinite or NaN
    double whole = static_cast<double>(static_cast<int64_t>(value));
    if (whole > value) whole -= 1;
    return whole == 0 ? std::copysign(0.0, value) : whole;
}

double RoundHalfEven(double value) {
#if FLT_EVAL_METHOD == 0
    if (!(std::fabs(value) < kWholeFrom)) return value;
    // Between 2^52 and 2^53 the doubles are the whole numbers: the sum is
    // rounded to the nearest, a half to the even one, as nearbyint does.
    const double magnitude = (std::fabs(value) + kWholeFrom) - kWholeFrom;
    return std::copysign(magnitude, value);
#else
    return std::nearbyint(value);  // sums carry extra precision here
#endif
}

double NextAfter(double from, double toward) {
    if (std::isnan(from) || std::isnan(toward)) return from + toward;
    if (from == toward) return toward;
    if (from == 0) return std::copysign(FromBits(1), toward);
    uint64_t bits = BitsOf(from);
    // Away from zero is one up in the bits, whatever the sign.
    if ((toward > from) == (from > 0))
        ++bits;
    else
        --bits;
    return FromBits(bits);
}

double Remainder(double dividend, double divisor) {
    if (std::isnan(dividend) || std::isnan(divisor) || std::isinf(dividend) || divisor == 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double a = std::fabs(dividend), b = std::fabs(divisor);
    if (a < b) return dividend;  // an infinite divisor too
    if (a == b) return std::copysign(0.0, dividend);
    uint64_t ma, mb;
    int ea, eb;
    Split(a, ma, ea);
    Split(b, mb, eb);
    // a = ma * 2^ea with ea >= eb: the remainder of ma * 2^(ea - eb) by mb,
    // a few bits at a time so that nothing overflows 64 bits.
    uint64_t rest = ma % mb;
    for (int shift = ea - eb; shift > 0 && rest != 0;) {
        const int step = shift < 11 ? shift : 11;
        rest = (rest << step) % mb;
        shift -= step;
    }
    // Below the divisor, a whole multiple of its last bit: exact.
    return std::copysign(static_cast<double>(rest) * TwoToThe(eb), dividend);
}

double Power(double base, double exponent) {
#ifdef ZRN_POW_LOADED
    using PowFunction = double (*)(double, double);
    static const PowFunction pow = [] {
        void* library = dlopen(LIBM_SO, RTLD_NOW | RTLD_LOCAL);
        return library ? reinterpret_cast<PowFunction>(dlsym(library, "pow")) : nullptr;
    }();
    return pow ? pow(base, exponent) : std::numeric_limits<double>::quiet_NaN();
#else
    return std::pow(base, exponent);
#endif
}

}  // namespace zrn
