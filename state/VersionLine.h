// SPDX-License-Identifier: MIT
// The line each program's --version prints: its name, the product and the version.
#pragma once

#include <string>

#include "state/State.h"

namespace zrn {

inline std::string VersionLine(const std::string& program) {
    return program + " (" + kProductName + ") " + kVersion + "\n";
}

}  // namespace zrn
