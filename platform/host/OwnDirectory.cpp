// SPDX-License-Identifier: MIT
// The directories the system keeps its own files in, looked at without following a link.
#include "platform/host/OwnDirectory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/host/DirectoryListings.h"
#include "platform/host/FileFailure.h"
#include "platform/host/Files.h"

namespace zrn {

OwnDirectory InspectOwnDirectory(const std::string& hostDirectory, const std::string& name) {
    const std::string path = ResolvePathUnder(hostDirectory, name);
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode)) return {OwnDirectoryState::Refused, "it is a symbolic link"};
    if (!S_ISDIR(info.st_mode)) return {OwnDirectoryState::Refused, "it is not a directory"};
    return {OwnDirectoryState::Ready, ""};
}

bool PrepareOwnDirectory(const std::string& hostDirectory, const std::string& name) {
    const OwnDirectory found = InspectOwnDirectory(hostDirectory, name);
    if (found.state == OwnDirectoryState::Refused) NoteWriteFailure(name + ": " + found.why);
    if (found.state != OwnDirectoryState::Missing) return found.state == OwnDirectoryState::Ready;
    const std::string path = ResolvePathUnder(hostDirectory, name);
    if (mkdir(path.c_str(), 0777) == 0)
        NoteEntryMade(path, DT_DIR);
    else if (errno != EEXIST)
        NoteWriteFailure(errno);
    // Made now, or by someone else meanwhile: what counts is what stands there.
    return OwnDirectoryReady(hostDirectory, name);
}

bool EntryExists(const std::string& hostDirectory, const std::string& name) {
    struct stat info;
    return lstat(ResolvePathUnder(hostDirectory, name).c_str(), &info) == 0;
}

bool OwnDirectoryReady(const std::string& hostDirectory, const std::string& name) {
    return InspectOwnDirectory(hostDirectory, name).state == OwnDirectoryState::Ready;
}

}  // namespace zrn
