// Programs: running command lines through /bin/sh, and our own location.
#include "platform/host/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace zrn {

CommandResult RunCommandLine(const std::string& commandLine) {
    const char* shell = "/bin/sh";
    char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                          const_cast<char*>(commandLine.c_str()), nullptr};
    pid_t child = 0;
    if (access(shell, X_OK) != 0) return {CommandStart::NoInterpreter, 0};
    // The command line is one argument, and the system takes arguments of a
    // bounded length only (E2BIG): that is the command's fault, not the
    // interpreter's.
    const int error = posix_spawn(&child, shell, nullptr, nullptr, argv, environ);
    if (error == E2BIG) return {CommandStart::TooLong, 0};
    if (error != 0) return {CommandStart::NoInterpreter, 0};
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return {CommandStart::NoInterpreter, 0};
    }
    if (WIFEXITED(status)) return {CommandStart::Ran, WEXITSTATUS(status)};
    return {CommandStart::Ran, 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0)};
}

std::string ProgramDirectory() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string full(path, static_cast<size_t>(length));
    size_t slash = full.rfind('/');
    return slash == 0 ? "/" : full.substr(0, slash);
}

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
