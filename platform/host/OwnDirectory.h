// SPDX-License-Identifier: MIT
// The directories the system keeps its own files in (cache, data): used only
// when each is a directory of its own, never through a symbolic link.
#pragma once

#include <string>

namespace zrn {

enum class OwnDirectoryState {
    Missing,  // nothing by that name: made when first needed
    Ready,    // a directory, not a link
    Refused,  // a symbolic link (to a directory too), a plain file, a FIFO...
};

struct OwnDirectory {
    OwnDirectoryState state = OwnDirectoryState::Missing;
    std::string why;  // for Refused: "it is a symbolic link", "it is not a directory"
};

// What stands at `name` (a system path, any letter case) below the host
// directory ("" the current one); a link is looked at, never followed.
OwnDirectory InspectOwnDirectory(const std::string& hostDirectory, const std::string& name);
// True when `name` is a directory of its own afterwards, made when it was
// missing; false, with nothing made, when it is refused or cannot be made.
bool PrepareOwnDirectory(const std::string& hostDirectory, const std::string& name);
// True while `name` is a directory of its own (nothing is made).
bool OwnDirectoryReady(const std::string& hostDirectory, const std::string& name);
// True when anything at all stands at `name` (a dangling link too).
bool EntryExists(const std::string& hostDirectory, const std::string& name);

}  // namespace zrn
