// SPDX-License-Identifier: MIT
// The existence test every part of the system uses.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

// -1 when the file can be opened for reading as a text file, 0 otherwise.
int16_t FileExists(const std::string& path);

}  // namespace zrn
