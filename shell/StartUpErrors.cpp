// SPDX-License-Identifier: MIT
// Texts of the start-up errors.
#include "shell/StartUpErrors.h"

namespace zrn {

std::string StartUpErrorText(int16_t error) {
    switch (error) {
        case kErrorOutOfMemory:
            return "Out of memory";
        case kErrorPathNotFound:
            return "Path not found: the current directory cannot be read";
        default:
            return "Unknown error";
    }
}

}  // namespace zrn
