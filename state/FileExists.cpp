// SPDX-License-Identifier: MIT
// The existence test: the file opened for reading through the system's file numbers.
#include "state/FileExists.h"

#include "platform/host/Files.h"

namespace zrn {

// A free number is still needed: with every number taken, nothing opens.
int16_t FileExists(const std::string& path) {
    if (FreeFile() == 0 || path.empty()) return 0;
    return FileOpensForReading(path) ? -1 : 0;
}

}  // namespace zrn
