// Exit statuses by which the shell tells the launcher why it ended.
#pragma once

namespace zrn {

// The shell could not open a window at all (no display, no window module):
// starting it again would fail the same way, so the launcher stops at once.
constexpr int kNoWindowStatus = 74;

}  // namespace zrn
