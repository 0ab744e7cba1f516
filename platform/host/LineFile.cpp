// SPDX-License-Identifier: MIT
// Line files: opened once, written through, stopped with one word on a failed write.
#include "platform/host/LineFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

#include "platform/host/DirectoryListings.h"
#include "platform/host/NewFile.h"

namespace zrn {

namespace {

// FIFOs the settings check opened, by path, until an Open takes them.
std::map<std::string, int>& HeldFifos() {
    static std::map<std::string, int> held;
    return held;
}

// Never waits: a FIFO without a reader fails (ENXIO) rather than blocking
// the open; once open, writes wait for the reader as a pipe's do.
int OpenForWriting(const std::string& path, int extraFlags) {
    IgnoreFileSizeSignal();
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | extraFlags, 0666);
    if (descriptor < 0) return -1;
    NoteEntryMade(path, DT_REG);  // made now, or there already
    const int status = fcntl(descriptor, F_GETFL);
    if (status < 0 || fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) < 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

bool IsFifo(int descriptor) {
    struct stat info;
    return fstat(descriptor, &info) == 0 && S_ISFIFO(info.st_mode);
}

// A reader that went away would end the program with SIGPIPE: the signal is
// held back for the write and the one it raised taken, so EPIPE comes back.
bool WriteWithoutPipeSignal(int descriptor, const std::string& bytes) {
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    IgnoreFileSizeSignal();
    const bool written = WriteAll(descriptor, bytes.data(), bytes.size());
    const int error = errno;
    if (!written && error == EPIPE) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return written;
}

}  // namespace

bool LineFile::Open(const std::string& variable, const std::string& path, bool append) {
    Close();
    variable_ = variable;
    path_ = path;
    if (path == "-") {
        descriptor_ = dup(STDERR_FILENO);
        return descriptor_ >= 0;
    }
    auto& held = HeldFifos();
    if (const auto found = held.find(path); found != held.end()) {
        descriptor_ = found->second;
        held.erase(found);
        return true;
    }
    descriptor_ = OpenForWriting(path, append ? O_APPEND : O_TRUNC);
    return descriptor_ >= 0;
}

void LineFile::Write(std::string_view line) {
    if (descriptor_ < 0) return;
    std::string bytes(line);
    bytes += '\n';
    if (WriteWithoutPipeSignal(descriptor_, bytes)) return;
    const std::string reason = std::strerror(errno);
    Close();
    std::fprintf(stderr, "%s: '%s' takes no more writes (%s): nothing more is written to it\n",
                 variable_.c_str(), path_.c_str(), reason.c_str());
}

void LineFile::Close() {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
}

std::string WhyNotWritable(const std::string& path) {
    if (path == "-" || HeldFifos().count(path)) return {};
    const int descriptor = OpenForWriting(path, O_APPEND);
    if (descriptor < 0)
        return errno == ENXIO ? "a FIFO that no program reads" : std::strerror(errno);
    if (IsFifo(descriptor))
        HeldFifos()[path] = descriptor;
    else
        close(descriptor);
    return {};
}

}  // namespace zrn
