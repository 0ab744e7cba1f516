// SPDX-License-Identifier: MIT
// The installed layout, seen from the launcher's directory PREFIX/bin.
#include "launcher/Installation.h"

#include "platform/host/DirectoryTree.h"

namespace zrn {

namespace {

// Both paths are built as text from the launcher's directory, and only the zrngui beside the
// launcher is looked for on disk.
std::string Prefix(const std::string& programDirectory) {
    const size_t slash = programDirectory.rfind('/');
    // "/opt/z/bin" gives "/opt/z"; "/bin" gives an empty prefix, so the demo is
    // "/share/zarno/demo".
    return slash == std::string::npos ? programDirectory + "/.."
                                      : programDirectory.substr(0, slash);
}

}  // namespace

std::string ShellProgramPath(const std::string& programDirectory) {
    const std::string beside = programDirectory + "/zrngui";
    if (IsHostFile(beside)) return beside;
    return Prefix(programDirectory) + "/lib/zarno/zrngui";
}

std::string DemoHomePath(const std::string& programDirectory) {
    return Prefix(programDirectory) + "/share/zarno/demo";
}

}  // namespace zrn
