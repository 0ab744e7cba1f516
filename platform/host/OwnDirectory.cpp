// SPDX-License-Identifier: MIT
// The directories the system keeps its own files in, looked at without following a link.
#include "platform/host/OwnDirectory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "platform/host/DirectoryListings.h"
#include "platform/host/FileFailure.h"
#include "platform/host/Files.h"

namespace zrn {

namespace {

// What this pass found at each name, while nothing of that name changed.
struct Inspected {
    std::string hostDirectory;
    std::string name;
    // NameVersion of the name's last component, taken before the look; the finding counts only
    // while that call still gives the same number.
    uint64_t version;
    OwnDirectory found;
};
std::vector<Inspected> inspected;

std::string LastComponent(const std::string& name) {
    // Either separator ends a component: "a\b/c" gives "c", and a name with a trailing separator
    // gives "".
    const size_t at = name.find_last_of("\\/");
    return at == std::string::npos ? name : name.substr(at + 1);
}

OwnDirectory Look(const std::string& hostDirectory, const std::string& name) {
    int kind;
    const std::string path = ResolvePathUnder(hostDirectory, name, kind);
    // Looks at the entry itself only when resolving the path did not already tell its kind.
    if (kind == DT_UNKNOWN) {
        struct stat info;
        kind = lstat(path.c_str(), &info) == 0 ? IFTODT(info.st_mode) : kNoEntry;
    }
    if (kind == kNoEntry) return {};
    // Tested on the link itself, so a link to a directory is refused here and never reaches Ready.
    if (kind == DT_LNK) return {OwnDirectoryState::Refused, "it is a symbolic link"};
    if (kind != DT_DIR) return {OwnDirectoryState::Refused, "it is not a directory"};
    return {OwnDirectoryState::Ready, ""};
}

}  // namespace

OwnDirectory InspectOwnDirectory(const std::string& hostDirectory, const std::string& name) {
    // Read before Look runs: a change of version during the look leaves the stored finding with
    // the old number, so it will not be matched later.
    const uint64_t version = NameVersion(LastComponent(name));
    for (const Inspected& known : inspected)
        if (known.version == version && known.name == name && known.hostDirectory == hostDirectory)
            return known.found;
    const OwnDirectory found = Look(hostDirectory, name);
    // Outside a lookup pass the finding is returned but not stored.
    if (LookupPassesOn()) {
        // Only this pass's findings are kept.
        std::erase_if(inspected, [&](const Inspected& i) {
            // Each entry is checked against its own name's current version, which also drops an
            // outdated finding for the pair about to be added.
            return i.version != NameVersion(LastComponent(i.name));
        });
        inspected.push_back({hostDirectory, name, version, found});
    }
    return found;
}

bool PrepareOwnDirectory(const std::string& hostDirectory, const std::string& name) {
    const OwnDirectory found = InspectOwnDirectory(hostDirectory, name);
    if (found.state == OwnDirectoryState::Refused) NoteWriteFailure(name + ": " + found.why);
    // Only Missing goes on to mkdir; Ready returns true and Refused false, with nothing made.
    if (found.state != OwnDirectoryState::Missing) return found.state == OwnDirectoryState::Ready;
    const std::string path = ResolvePathUnder(hostDirectory, name);
    // The new entry is reported before the look at the end, which could otherwise be answered from
    // the Missing finding just stored.
    if (mkdir(path.c_str(), 0777) == 0)
        NoteEntryMade(path, DT_DIR);
    else if (errno != EEXIST)
        NoteWriteFailure(errno);
    // Made now, or by someone else meanwhile: what counts is what stands there.
    return OwnDirectoryReady(hostDirectory, name);
}

bool EntryExists(const std::string& hostDirectory, const std::string& name) {
    struct stat info;
    // Asks the system at every call, without the stored findings; any lstat failure, not just a
    // missing entry, gives false.
    return lstat(ResolvePathUnder(hostDirectory, name).c_str(), &info) == 0;
}

bool OwnDirectoryReady(const std::string& hostDirectory, const std::string& name) {
    return InspectOwnDirectory(hostDirectory, name).state == OwnDirectoryState::Ready;
}

}  // namespace zrn
