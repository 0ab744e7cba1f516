// SPDX-License-Identifier: MIT
// Programs: running command lines through /bin/sh or programs directly, and our own location.
#include "platform/host/Process.h"

#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/host/DirectoryListings.h"
#include "platform/host/EndSignals.h"

extern char** environ;

namespace zrn {

namespace {

// Starts /bin/sh with the end signals blocked, so that one arriving
// meanwhile is passed on to the child once it is there rather than lost;
// the child itself starts with the mask as it was.
CommandStart StartChild(const char* path, char* const argv[], char* const envp[], pid_t& child,
                        int* spawnError = nullptr) {
    const sigset_t endSignals = EndSignalSet();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &endSignals, &before);
    CommandStart start = CommandStart::Interrupted;
    if (CaughtEndSignal() == 0) {
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        posix_spawnattr_setsigmask(&attributes, &before);
        const int error = posix_spawn(&child, path, nullptr, &attributes, argv, envp);
        if (spawnError) *spawnError = error;
        posix_spawnattr_destroy(&attributes);
        // The command line is one argument, and the system takes arguments
        // of a bounded length only (E2BIG): that is the command's fault, not
        // the interpreter's.
        start = error == 0       ? CommandStart::Ran
                : error == E2BIG ? CommandStart::TooLong
                                 : CommandStart::NoInterpreter;
        if (start == CommandStart::Ran) PassEndSignalsTo(child);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return start;
}

// Waits for a child StartChild started, end signals passed on meanwhile.
CommandResult WaitForChild(pid_t child);

}  // namespace

CommandResult RunCommandLine(const std::string& commandLine) {
    char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                          const_cast<char*>(commandLine.c_str()), nullptr};
    if (access("/bin/sh", X_OK) != 0) return {CommandStart::NoInterpreter, 0};
    pid_t child = 0;
    const CommandStart start = StartChild("/bin/sh", argv, environ, child);
    if (start != CommandStart::Ran) return {start, 0};
    return WaitForChild(child);
}

CommandResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The entries given replace any of the same name.
    std::vector<std::string> entries = environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& given : environment)
            replaced = replaced || given.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced) entries.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    int error = 0;
    const CommandStart start = StartChild(path.c_str(), argv.data(), envp.data(), child, &error);
    if (start == CommandStart::Interrupted || start == CommandStart::TooLong) return {start, 0};
    if (start != CommandStart::Ran)
        return {CommandStart::Ran, error == ENOENT || error == ENOTDIR ? 127 : 126};
    return WaitForChild(child);
}

namespace {

CommandResult WaitForChild(pid_t child) {
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    PassEndSignalsTo(0);
    EndLookupPass();  // what the program changed is seen from here on
    if (waited < 0) return {CommandStart::NoInterpreter, 0};
    if (WIFEXITED(status)) return {CommandStart::Ran, WEXITSTATUS(status)};
    return {CommandStart::Ran, 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0)};
}

}  // namespace

std::string QuoteForShell(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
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
