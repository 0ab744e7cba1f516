// Programs: running command lines through /bin/sh, and our own location.
#include "platform/host/Process.h"

#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/host/EndSignals.h"

extern char** environ;

namespace zrn {

namespace {

// Started with the end signals blocked, so that one arriving meanwhile is
// passed on to the child once it is there rather than lost; the child
// itself starts with the mask as it was.
CommandResult SpawnAndWait(char* const argv[]) {
    const sigset_t endSignals = EndSignalSet();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &endSignals, &before);
    struct Unblock {
        const sigset_t& mask;
        ~Unblock() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } unblock{before};
    if (CaughtEndSignal() != 0) return {CommandStart::Interrupted, 0};

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setsigmask(&attributes, &before);
    pid_t child = 0;
    const int error = posix_spawn(&child, "/bin/sh", nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    // The command line is one argument, and the system takes arguments of a
    // bounded length only (E2BIG): that is the command's fault, not the
    // interpreter's.
    if (error == E2BIG) return {CommandStart::TooLong, 0};
    if (error != 0) return {CommandStart::NoInterpreter, 0};
    PassEndSignalsTo(child);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);

    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    PassEndSignalsTo(0);
    if (waited < 0) return {CommandStart::NoInterpreter, 0};
    if (WIFEXITED(status)) return {CommandStart::Ran, WEXITSTATUS(status)};
    return {CommandStart::Ran, 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0)};
}

}  // namespace

CommandResult RunCommandLine(const std::string& commandLine) {
    char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                          const_cast<char*>(commandLine.c_str()), nullptr};
    if (access("/bin/sh", X_OK) != 0) return {CommandStart::NoInterpreter, 0};
    return SpawnAndWait(argv);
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
