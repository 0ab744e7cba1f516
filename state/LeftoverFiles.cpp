// SPDX-License-Identifier: MIT
// The files the system itself names in a home's cache and data, and their clean-up.
#include "state/LeftoverFiles.h"

#include "platform/host/Files.h"
#include "platform/host/OwnDirectory.h"

namespace zrn {

namespace {

// As the window state files (slots 1 to 10, two each) and the new files of
// every whole-file write are named.
const char* const kCacheLeftovers[] = {"dat?_0?.tmp", "dat10_0?.tmp", ".new-*.tmp"};
const char* const kDataLeftovers[] = {".new-*.tmp"};

template <size_t N>
void DeleteIn(const std::string& hostDirectory, const std::string& directory,
              const char* const (&patterns)[N]) {
    if (!OwnDirectoryReady(hostDirectory, directory)) return;
    for (const char* pattern : patterns)
        DeleteFilesUnder(hostDirectory, directory + "\\" + pattern);
}

}  // namespace

void DeleteLeftoverFiles(const std::string& hostDirectory) {
    DeleteIn(hostDirectory, kCacheDirectory, kCacheLeftovers);
    DeleteIn(hostDirectory, kDataDirectory, kDataLeftovers);
}

}  // namespace zrn
