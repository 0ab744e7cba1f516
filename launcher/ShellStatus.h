// Exit statuses by which the shell tells the launcher what the run-request
// file could not.
#pragma once

namespace zrn {

// The shell ended on an Exit but could not write the exit marker (the cache
// cannot be written, or the run-request file's name is taken by a directory):
// the launcher ends as the marker would have made it.
constexpr int kExitWithoutMarkerStatus = 73;

}  // namespace zrn
