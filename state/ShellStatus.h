// SPDX-License-Identifier: MIT
// Exit statuses by which the shell tells the launcher why it ended.
#pragma once

namespace zrn {

// The shell ended on an Exit but could not write the exit marker (the cache
// cannot be written, or the run-request file's name is taken by a directory):
// the launcher ends as the marker would have made it.
constexpr int kExitWithoutMarkerStatus = 73;

// The shell could not open a window at all (no display, no window module):
// starting it again would fail the same way, so the launcher stops at once.
constexpr int kNoWindowStatus = 74;

}  // namespace zrn
