// SPDX-License-Identifier: MIT
// Whole directories, by host path: what one holds, copying one, moving into one.
#pragma once

#include <string>
#include <vector>

namespace zrn {

enum class DirectoryState { Missing, Empty, NotEmpty, NotADirectory, Unreadable };
DirectoryState InspectDirectory(const std::string& hostPath);

// Copies the directories and regular files below `from` into `to`, which
// must be missing (it is made, with its parents) or empty. The copies are
// the user's own files, writable by them whatever the originals' modes; a
// symbolic link to a directory is passed over. On failure nothing that was
// made stays and the reason comes back; an empty text means done. The
// top-level entries named in `leaveOut` are not copied.
std::string CopyDirectoryTree(const std::string& from, const std::string& to,
                              const std::vector<std::string>& leaveOut = {});

// Every regular file below `hostPath` whose name ends in `suffix` (letter
// case aside), as "hostPath/dir/name", in name order so that a listing is
// stable. A directory already visited (a link back up the tree, or a second
// link to one) is passed over: each is walked once.
std::vector<std::string> FilesUnder(const std::string& hostPath, const std::string& suffix);

// True when the host path names a directory (through links).
bool IsHostDirectory(const std::string& hostPath);

// True when the host path names a regular file (through links).
bool IsHostFile(const std::string& hostPath);

// The process's current directory; false when it cannot be changed.
bool ChangeDirectory(const std::string& hostPath);

}  // namespace zrn
