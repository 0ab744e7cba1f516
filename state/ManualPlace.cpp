// SPDX-License-Identifier: MIT
// The manual's place, from the shell's own.
#include "state/ManualPlace.h"

#include <filesystem>

#include "platform/host/DirectoryTree.h"

namespace zrn {

namespace {

constexpr size_t kLongestPlace = 76;  // a blank and a dash either side on 80 columns

}  // namespace

std::string ManualPlace(const std::string& shellDirectory) {
    const std::filesystem::path shell(shellDirectory);
    if (shell.filename() == "zarno" && shell.parent_path().filename() == "lib") {
        const std::string manual = shell.parent_path().parent_path().string() + "/share/doc/zarno/";
        if (IsHostFile(manual + "docs/scripting.md"))
            return manual.size() <= kLongestPlace ? manual : "man zarno tells where the manual is";
    }
    return "docs/ in the source tree";
}

}  // namespace zrn
