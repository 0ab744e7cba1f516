// SPDX-License-Identifier: MIT
// The directory listings of one lookup pass, kept true through the system's own changes.
#include "platform/host/DirectoryListings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <string_view>

#include "platform/TextHelpers.h"

namespace zrn {

namespace {

struct Listing {
    std::string directory;  // its DirectoryKey
    dev_t device;           // what it is, however it was named
    ino_t inode;
    std::vector<ListedEntry> entries;
};

int passesOn = 0;
std::vector<std::unique_ptr<Listing>> kept;
// Outside passes: the last listing made, for its caller to read.
Listing scratch;

// The names NameVersion was asked about in this pass, in lower case, each
// with its version.
struct WatchedName {
    std::string name;
    uint64_t version;
};
std::vector<WatchedName> watched;
uint64_t versions = 0;

// The system changed an entry of this name.
void NameChanged(const std::string& name) {
    if (watched.empty()) return;
    const std::string lowered = LowerCase(name);
    for (WatchedName& w : watched)
        if (w.name == lowered) w.version = ++versions;
}

// The current directory while listings are kept (the shell never changes
// it; ChangeDirectory ends the pass).
std::string currentDirectory;

// A directory as its listing is kept: absolute, without "." components or
// repeated separators, so that "cache", "./cache" and "/home/me/cache" are
// one listing. ".." stays as written (a link may stand before it); one
// directory reached by two names is still found by what it is.
std::string DirectoryKey(const std::string& directory) {
    std::string path = directory.empty() ? std::string(".") : directory;
    if (passesOn == 0) return path;
    if (path[0] != '/') {
        if (currentDirectory.empty()) {
            char buffer[PATH_MAX];
            if (!getcwd(buffer, sizeof buffer)) return path;
            currentDirectory = buffer;
        }
        path = currentDirectory + "/" + path;
    }
    std::string key;
    for (size_t at = 0; at < path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + at, end - at);
        if (!part.empty() && part != ".") {
            key += '/';
            key += part;
        }
        at = end + 1;
    }
    return key.empty() ? std::string("/") : key;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerLetter(a[i]) != LowerLetter(b[i])) return false;
    return true;
}

Listing* Kept(const std::string& key) {
    for (const auto& listing : kept)
        if (listing->directory == key) return listing.get();
    return nullptr;
}

// The directory part of a host path and the last component.
void SplitHostPath(const std::string& hostPath, std::string& directory, std::string& name) {
    const size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) {
        directory = ".";
        name = hostPath;
    } else {
        directory = slash == 0 ? "/" : hostPath.substr(0, slash);
        name = hostPath.substr(slash + 1);
    }
}

// Applies `change` to every kept listing of `directory`: the one kept by
// its name, and those of the same directory by another name.
template <typename Change>
void ChangeListingsOf(const std::string& directory, Change change) {
    if (kept.empty()) return;
    const Listing* named = Kept(DirectoryKey(directory));
    dev_t device;
    ino_t inode;
    if (named) {
        device = named->device;
        inode = named->inode;
    } else {
        struct stat info;
        if (stat(directory.c_str(), &info) != 0) {
            detail::DropKeptListings();  // cannot tell which it is: none is trusted
            return;
        }
        device = info.st_dev;
        inode = info.st_ino;
    }
    for (const auto& listing : kept)
        if (listing->device == device && listing->inode == inode) change(listing->entries);
}

void Remove(std::vector<ListedEntry>& entries, const std::string& name) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const ListedEntry& e) { return e.name == name; }),
                  entries.end());
}

void Add(std::vector<ListedEntry>& entries, const std::string& name, unsigned char type) {
    Remove(entries, name);
    entries.push_back({name, type});
}

}  // namespace

const std::vector<ListedEntry>* KeptListing(const std::string& directory) {
    const Listing* listing = !kept.empty() ? Kept(DirectoryKey(directory)) : nullptr;
    return listing ? &listing->entries : nullptr;
}

namespace {

// One open, one fstat (what the directory is), its entries, one close.
bool ReadListing(const std::string& path, Listing& listing) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat info;
    if (fstat(descriptor, &info) != 0) {
        close(descriptor);
        return false;
    }
    listing.device = info.st_dev;
    listing.inode = info.st_ino;
#ifdef __GLIBC__
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t n = getdents64(descriptor, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(descriptor);
            return false;
        }
        if (n == 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            listing.entries.push_back({entry->d_name, entry->d_type});
            at += entry->d_reclen;
        }
    }
    close(descriptor);
#else
    DIR* dir = fdopendir(descriptor);
    if (!dir) {
        close(descriptor);
        return false;
    }
    while (const dirent* entry = readdir(dir))
        listing.entries.push_back({entry->d_name, entry->d_type});
    closedir(dir);
#endif
    return true;
}

}  // namespace

const std::vector<ListedEntry>* ListDirectory(const std::string& directory) {
    const std::string key = DirectoryKey(directory);
    if (const std::vector<ListedEntry>* listing = KeptListing(key)) return listing;
    Listing listing{key, 0, 0, {}};
    if (!ReadListing(key, listing)) return nullptr;
    if (passesOn == 0) {
        scratch = std::move(listing);
        return &scratch.entries;
    }
    kept.push_back(std::make_unique<Listing>(std::move(listing)));
    detail::listingsKept = true;
    return &kept.back()->entries;
}

const ListedEntry* MatchingEntry(const std::vector<ListedEntry>& listing, const std::string& name) {
    const ListedEntry* best = nullptr;
    for (const ListedEntry& entry : listing) {
        if (entry.name == name) return &entry;
        if (SameIgnoringCase(entry.name, name) && (!best || entry.name < best->name)) best = &entry;
    }
    return best;
}

void NoteEntryMade(const std::string& hostPath, unsigned char type) {
    ++detail::lookupPass;
    std::string directory, name;
    SplitHostPath(hostPath, directory, name);
    NameChanged(name);
    ChangeListingsOf(directory,
                     [&](std::vector<ListedEntry>& entries) { Add(entries, name, type); });
}

void NoteEntryGone(const std::string& hostPath) {
    ++detail::lookupPass;
    std::string directory, name;
    SplitHostPath(hostPath, directory, name);
    NameChanged(name);
    ChangeListingsOf(directory, [&](std::vector<ListedEntry>& entries) { Remove(entries, name); });
}

void NoteEntryRenamed(const std::string& from, const std::string& to) {
    // Renamed entries are the system's plain files.
    NoteEntryGone(from);
    NoteEntryMade(to, DT_REG);
}

namespace detail {

uint64_t lookupPass = 1;
bool listingsKept = false;

void DropKeptListings() {
    kept.clear();
    watched.clear();
    currentDirectory.clear();
    listingsKept = false;
}

}  // namespace detail

bool LookupPassesOn() { return passesOn > 0; }

uint64_t NameVersion(const std::string& name) {
    if (passesOn == 0) return ++versions;
    const std::string lowered = LowerCase(name);
    for (const WatchedName& w : watched)
        if (w.name == lowered) return w.version;
    watched.push_back({lowered, ++versions});
    detail::listingsKept = true;  // dropped with the listings at the pass's end
    return versions;
}

uint64_t LookupPassNumber() { return detail::lookupPass; }

void ForgetCurrentDirectory() {
    EndLookupPass();
    detail::DropKeptListings();
}

LookupPasses::LookupPasses() {
    ++passesOn;
    ForgetCurrentDirectory();
}

LookupPasses::~LookupPasses() {
    --passesOn;
    ForgetCurrentDirectory();
}

}  // namespace zrn
