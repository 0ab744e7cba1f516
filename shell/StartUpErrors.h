// SPDX-License-Identifier: MIT
// The errors the start-up can stop on, with the texts its error screen shows.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

inline constexpr int16_t kErrorOutOfMemory = 7;
inline constexpr int16_t kErrorPathNotFound = 76;

// The text for an error number; every number the start-up returns has one.
std::string StartUpErrorText(int16_t error);

}  // namespace zrn
