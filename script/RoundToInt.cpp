// Rounding to the nearest integer with halves to even, in the 16-bit range.
#include <cmath>

#include "script/Numbers.h"

namespace zrn {

int16_t RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(value);
    if (rounded <= -32768.0) return -32768;
    if (rounded >= 32767.0) return 32767;
    return static_cast<int16_t>(rounded);
}

}  // namespace zrn
