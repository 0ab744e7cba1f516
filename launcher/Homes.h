// SPDX-License-Identifier: MIT
// Homes made from the demo: --new-home's, the user's own, and the word on
// where the demo is when the current directory is no home.
#pragma once

#include <optional>
#include <string>

namespace zrn {

// Copies the demo home into `directory` (missing or empty); the launcher's
// exit status: 0, or 1 after saying why on standard error.
int MakeNewHome(const std::string& demoHome, const std::string& directory);

// ${XDG_DATA_HOME:-$HOME/.local/share}/zarno as the current directory, made
// from the demo when it is missing or empty. Nothing when that went well,
// else the exit status after saying why.
std::optional<int> EnterOwnHome(const std::string& demoHome);

// When the current directory holds no autorun script: where the demo home
// is and how to make one, on standard error. The system starts anyway.
void TellWhenNoHome(const std::string& demoHome);

}  // namespace zrn
