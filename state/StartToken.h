// SPDX-License-Identifier: MIT
// The start token: the shell's command line and the exit marker.
#pragma once

#include <string>

namespace zrn {

// Four characters of the upper half of the character set, so that upper-
// casing the command line leaves them as they are. The launcher keeps the
// same value.
inline const std::string kStartToken = "\xDA\xDB\xDC\xDD";

}  // namespace zrn
