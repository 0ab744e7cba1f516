// Whole directories: inspecting, copying and entering one.
#include "platform/host/DirectoryTree.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace zrn {

namespace fs = std::filesystem;

// Classifies a host path and copies a whole tree with rollback. InspectDirectory turns a path into
// one of five states, and CopyDirectoryTree uses that answer to refuse a target before anything is
// created. From then on each directory or finished file is recorded in an Undo, whose destructor
// removes the recorded items unless the copy reached its end. The remaining functions are single
// queries or calls on the host.
DirectoryState InspectDirectory(const std::string& hostPath) {
    std::error_code error;
    const fs::file_status status = fs::status(hostPath, error);
    if (!fs::exists(status)) return DirectoryState::Missing;
    if (!fs::is_directory(status)) return DirectoryState::NotADirectory;
    fs::directory_iterator entries(hostPath, error);
    if (error) return DirectoryState::Unreadable;
    return entries == fs::directory_iterator() ? DirectoryState::Empty : DirectoryState::NotEmpty;
}

namespace {

// Everything made so far, removed again in reverse order on failure.
struct Undo {
    // Parents must be recorded before their contents: the removal takes only empty directories, so
    // /x, /x/y, /x/y/f has to go as f, y, x.
    std::vector<fs::path> made;
    bool keep = false;
    ~Undo() {
        if (keep) return;
        std::error_code ignored;
        for (auto at = made.rbegin(); at != made.rend(); ++at) fs::remove(*at, ignored);
    }
};

// The missing directories of `path`, outermost first, made one by one.
bool MakeDirectories(const fs::path& path, Undo& undo, std::error_code& error) {
    std::vector<fs::path> missing;
    // Climbs until something exists: for a/b/c with only a present it collects a/b/c, then a/b,
    // and the loop below creates them from the back.
    for (fs::path at = path; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        missing.push_back(at);
        // The root is its own parent, so the climb would not end without this.
        if (at == at.parent_path()) break;
    }
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        if (!fs::create_directory(*at, error)) return false;
        undo.made.push_back(*at);
    }
    return true;
}

}  // namespace

std::string CopyDirectoryTree(const std::string& from, const std::string& to) {
    std::error_code error;
    if (!fs::is_directory(from, error)) return from + " is not a directory";
    const DirectoryState target = InspectDirectory(to);
    if (target == DirectoryState::NotADirectory) return to + " is not a directory";
    if (target == DirectoryState::NotEmpty) return to + " is not empty";
    if (target == DirectoryState::Unreadable) return to + " cannot be read";
    Undo undo;
    if (!MakeDirectories(fs::path(to), undo, error)) return to + ": " + error.message();
    fs::recursive_directory_iterator entry(from, error), end;
    if (error) return from + ": " + error.message();
    for (; entry != end; entry.increment(error)) {
        if (error) return from + ": " + error.message();
        const fs::path copy = fs::path(to) / fs::relative(entry->path(), from, error);
        // Tested before the plain directory case, because is_directory follows links and would
        // make a real directory here.
        if (entry->is_symlink(error) && entry->is_directory(error)) {
            entry.disable_recursion_pending();
        } else if (entry->is_directory(error)) {
            if (!fs::create_directory(copy, error)) return copy.string() + ": " + error.message();
            undo.made.push_back(copy);
        } else if (entry->is_regular_file(error)) {
            if (!fs::copy_file(entry->path(), copy, error))
                return copy.string() + ": " + error.message();
            undo.made.push_back(copy);
            // copy_file carries the mode over, so a 0444 original would give a read-only copy;
            // adding the bits makes it 0644.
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

bool ChangeDirectory(const std::string& hostPath) { return chdir(hostPath.c_str()) == 0; }

}  // namespace zrn
