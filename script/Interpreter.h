// Carrying out one statement line on the active slot.
#pragma once

#include <string>

namespace zrn {

// fileNumber is the running sub's script reader, which GOTO repositions.
void ExecuteLine(const std::string& line, int fileNumber);

}  // namespace zrn
