// SPDX-License-Identifier: MIT
// The existence test: the file opened for reading through the system's file numbers.
#include "state/FileExists.h"

#include "platform/host/Files.h"

namespace zrn {

int16_t FileExists(const std::string& path) {
    const int number = FreeFile();
    if (number == 0 || path.empty()) return 0;
    if (!OpenFile(number, path, FileMode::Input)) return 0;
    CloseFile(number);
    return -1;
}

}  // namespace zrn
