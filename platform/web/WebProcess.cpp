// Programs in the page: there is no command interpreter to run anything.
#include <cstdio>
#include <cstdlib>

#include "platform/Process.h"

namespace zrn {

// A browser tab cannot start programs; the page's launcher says so itself.
std::optional<int> RunCommandLine(const std::string& /*commandLine*/) { return std::nullopt; }

// The page's program lives at the root of its file system.
std::string ProgramDirectory() { return "/"; }

void WriteStandardOutput(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void WriteStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

}  // namespace zrn
