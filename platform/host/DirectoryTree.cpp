// SPDX-License-Identifier: MIT
// Whole directories: inspecting, copying and entering one.
#include "platform/host/DirectoryTree.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/TextHelpers.h"
#include "platform/host/DirectoryListings.h"

namespace zrn {

namespace fs = std::filesystem;

// Answers questions about host directories, copies a tree and lists files by suffix.
// CopyDirectoryTree first puts the target through InspectDirectory, then makes the missing parents
// and copies entry by entry, recording each thing made in an Undo whose destructor removes them
// unless the copy reached its end. FilesUnder hands one result list and one set of visited
// directories down the recursion of CollectFiles. ChangeDirectory also touches state outside this
// code, the kept directory listings.
DirectoryState InspectDirectory(const std::string& hostPath) {
    std::error_code error;
    const fs::file_status status = fs::status(hostPath, error);
    if (!fs::exists(status)) return DirectoryState::Missing;
    if (!fs::is_directory(status)) return DirectoryState::NotADirectory;
    fs::directory_iterator entries(hostPath, error);
    if (error) return DirectoryState::Unreadable;
    // A default-constructed iterator is the end, and iteration leaves out "." and "..", so
    // equality means that there is no entry.
    return entries == fs::directory_iterator() ? DirectoryState::Empty : DirectoryState::NotEmpty;
}

namespace {

// Everything made so far, removed again in reverse order on failure.
struct Undo {
    std::vector<fs::path> made;
    bool keep = false;
    ~Undo() {
        if (keep) return;
        std::error_code ignored;
        // Reverse order empties a directory before its own turn comes, as fs::remove does not
        // delete one that still holds something.
        for (auto at = made.rbegin(); at != made.rend(); ++at) fs::remove(*at, ignored);
    }
};

// The missing directories of `path`, outermost first, made one by one.
bool MakeDirectories(const fs::path& path, Undo& undo, std::error_code& error) {
    std::vector<fs::path> missing;
    // Climbs to the nearest existing ancestor: for "a/b/c" with only "a" present, `missing`
    // becomes "a/b/c", "a/b", and the loop below makes them from the back.
    for (fs::path at = path; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        missing.push_back(at);
        // A root is its own parent, so without this the climb would not end.
        if (at == at.parent_path()) break;
    }
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        if (!fs::create_directory(*at, error)) return false;
        undo.made.push_back(*at);
    }
    return true;
}

}  // namespace

std::string CopyDirectoryTree(const std::string& from, const std::string& to,
                              const std::vector<std::string>& leaveOut) {
    std::error_code error;
    if (!fs::is_directory(from, error)) return from + " is not a directory";
    const DirectoryState target = InspectDirectory(to);
    if (target == DirectoryState::NotADirectory) return to + " is not a directory";
    if (target == DirectoryState::NotEmpty) return to + " is not empty";
    if (target == DirectoryState::Unreadable) return to + " cannot be read";
    // Declared before the parents are made, so that a failure halfway through them is undone too.
    Undo undo;
    if (!MakeDirectories(fs::path(to), undo, error)) return to + ": " + error.message();
    fs::recursive_directory_iterator entry(from, error), end;
    if (error) return from + ": " + error.message();
    for (; entry != end; entry.increment(error)) {
        if (error) return from + ": " + error.message();
        const fs::path copy = fs::path(to) / fs::relative(entry->path(), from, error);
        const bool topLevel = entry.depth() == 0;
        if (topLevel && std::find(leaveOut.begin(), leaveOut.end(),
                                  entry->path().filename().string()) != leaveOut.end()) {
            // Passes over the whole subtree of a left-out directory. The same name deeper down is
            // still copied.
            entry.disable_recursion_pending();
        } else if (entry->is_symlink(error) && entry->is_directory(error)) {
            // Tested before the plain directory case because is_directory follows links and would
            // make a directory for the link.
            entry.disable_recursion_pending();
        } else if (entry->is_directory(error)) {
            if (!fs::create_directory(copy, error)) return copy.string() + ": " + error.message();
            undo.made.push_back(copy);
        } else if (entry->is_regular_file(error)) {
            if (!fs::copy_file(entry->path(), copy, error))
                return copy.string() + ": " + error.message();
            undo.made.push_back(copy);
            // copy_file carries the mode over, so a 0444 original would leave a read-only copy;
            // this makes it 0644.
            fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, error);
        }
    }
    undo.keep = true;
    return "";
}

bool IsHostFile(const std::string& hostPath) {
    std::error_code error;
    return fs::is_regular_file(hostPath, error);
}

bool ChangeDirectory(const std::string& hostPath) {
    const bool changed = chdir(hostPath.c_str()) == 0;
    // Comes after chdir because relative names now mean other directories; it runs even when chdir
    // failed.
    ForgetCurrentDirectory();
    return changed;
}

namespace {

// A directory by what it is, however it is reached.
using DirectoryId = std::pair<dev_t, ino_t>;

void CollectFiles(const std::string& directory, const std::string& suffix,
                  std::vector<std::string>& files, std::set<DirectoryId>& visited) {
    struct stat self;
    // stat follows links, so a link and its target give the same pair. It is inserted before
    // descending, which stops a link back to an ancestor.
    if (stat(directory.c_str(), &self) != 0 || !visited.insert({self.st_dev, self.st_ino}).second)
        return;
    DIR* dir = opendir(directory.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    // Closed before the recursion, so a deep tree holds only one directory stream open at a time.
    closedir(dir);
    // Sorted per directory, not by full path: files in "a" come before "a.txt", though "a/x" sorts
    // after it.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = directory + "/" + name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0) continue;
        // The size test precedes the subtraction, which would wrap for a name shorter than the
        // suffix. "Main.FRM" with ".frm" compares from position 4.
        if (S_ISDIR(info.st_mode))
            CollectFiles(path, suffix, files, visited);
        else if (S_ISREG(info.st_mode) && name.size() >= suffix.size() &&
                 LowerCase(name.substr(name.size() - suffix.size())) == LowerCase(suffix))
            files.push_back(path);
    }
}

}  // namespace

std::vector<std::string> FilesUnder(const std::string& hostPath, const std::string& suffix) {
    std::vector<std::string> files;
    std::set<DirectoryId> visited;
    CollectFiles(hostPath, suffix, files, visited);
    return files;
}

bool IsHostDirectory(const std::string& hostPath) {
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace zrn
