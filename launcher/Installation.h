// SPDX-License-Identifier: MIT
// Where the launcher finds the other parts of the system, from its own
// directory: beside it as in the build tree, or as `make install` lays them
// out (PREFIX/bin, PREFIX/lib/zarno, PREFIX/share/zarno), wherever PREFIX is.
#pragma once

#include <string>

namespace zrn {

// zrngui beside the launcher when it is there, else PREFIX/lib/zarno/zrngui.
std::string ShellProgramPath(const std::string& programDirectory);

// The demo home that --new-home copies: PREFIX/share/zarno/demo (the build
// puts a copy of the demo there in the build tree too).
std::string DemoHomePath(const std::string& programDirectory);

}  // namespace zrn
