// SPDX-License-Identifier: MIT
// Where the manual is, as the task manager's header names it.
#pragma once

#include <string>

namespace zrn {

// PREFIX/share/doc/zarno/ when the shell in `shellDirectory` is installed
// there as PREFIX/lib/zarno/zrngui and the manual is beside it; "docs/ in the
// source tree" otherwise (a build tree, the page). Never longer than a text
// row leaves room for: a deeper place is named through its manual page.
std::string ManualPlace(const std::string& shellDirectory);

}  // namespace zrn
