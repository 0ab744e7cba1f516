// SPDX-License-Identifier: MIT
// Writing a file whole or not at all, and the write faults tests ask for.
#include "platform/host/NewFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/host/DirectoryListings.h"
#include "platform/host/FileFailure.h"
#include "platform/host/LineReader.h"

namespace zrn {

namespace {

// Writes a file under a temporary name in the target's own directory and renames it over the
// target only when every step has succeeded. BeginNewFile creates the temporary, AppendToNewFile
// gathers bytes in `pending`, FlushNewFile hands them to WriteAll, and FinishNewFile closes the
// file and then renames or removes it. A failed write sets `failed`, which stays set until the
// file is reset and keeps the rename from happening. The simulated faults in `writeFaults` leave
// through the same failure returns as real ones.
WriteFaults writeFaults;
constexpr size_t kWriteBufferBytes = 8192;

}  // namespace

bool WriteAll(int descriptor, const char* bytes, size_t size) {
    while (size > 0) {
        size_t allowed = size;
        if (writeFaults.spaceBytes) {
            // With 10 bytes of simulated space and 25 to write, the first pass offers 10 to the
            // system; once they are taken, the next pass finds 0 left and fails with ENOSPC, so a
            // partly written file is left behind.
            allowed = static_cast<size_t>(std::min<uint64_t>(size, *writeFaults.spaceBytes));
            if (allowed == 0) {
                errno = ENOSPC;
                NoteWriteFailure(ENOSPC);
                return false;
            }
        }
        const ssize_t n = write(descriptor, bytes, allowed);
        // Counted before the result is looked at, so an interrupted or failed write also ends the
        // use of bytes read ahead.
        NoteFileChange();
        if (n < 0 && errno == EINTR) continue;
        // A write that takes 0 bytes counts as a full disk, since repeating it might never end.
        if (n <= 0) {
            NoteWriteFailure(n < 0 ? errno : ENOSPC);
            return false;
        }
        if (writeFaults.spaceBytes) *writeFaults.spaceBytes -= static_cast<uint64_t>(n);
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Set every time, so that nothing that reset it in between can let the
// signal through.
void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool BeginNewFile(NewFile& file, const std::string& hostPath, int kind) {
    IgnoreFileSizeSignal();
    // A FIFO would block the writer and a device swallow the bytes; a
    // directory cannot be replaced.
    if (kind == DT_UNKNOWN) {
        struct stat info;
        // lstat reports a link as DT_LNK whatever it points to; any lstat failure counts as no
        // entry and leaves the open below to report the trouble.
        kind = lstat(hostPath.c_str(), &info) == 0 ? IFTODT(info.st_mode) : kNoEntry;
    }
    if (kind != kNoEntry && kind != DT_REG && kind != DT_LNK) {
        NoteWriteFailure(kind == DT_DIR ? "it is a directory" : "it is not a plain file");
        return false;
    }
    if (writeFaults.failCreate) {
        NoteWriteFailure(EACCES);
        return false;
    }
    const size_t slash = hostPath.rfind('/');
    // The slash is kept: "/a/b" gives "/a/", and a bare "b" gives "", the current directory.
    // Staying in one directory lets the rename work without crossing file systems.
    const std::string directory = slash == std::string::npos ? "" : hostPath.substr(0, slash + 1);
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Named as a cache file, so the clean-up of the cache also takes one
        // that a killed program left behind.
        std::string newPath = directory + ".new-" + std::to_string(getpid()) + "-" +
                              std::to_string(++serial) + ".tmp";
        const int descriptor =
            open(newPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            NoteEntryMade(newPath, DT_REG);
            file = NewFile{descriptor, newPath, hostPath, {}, false};
            return true;
        }
        // Only a taken name is worth another try, as the next serial gives a different one.
        if (errno != EEXIST) {
            NoteWriteFailure(errno);
            return false;
        }
    }
    NoteWriteFailure(EEXIST);
    return false;
}

bool FlushNewFile(NewFile& file) {
    if (!file.failed && !file.pending.empty())
        file.failed = !WriteAll(file.descriptor, file.pending.data(), file.pending.size());
    file.pending.clear();
    return !file.failed;
}

bool AppendToNewFile(NewFile& file, const void* bytes, size_t size) {
    if (file.failed) return false;
    file.pending.append(static_cast<const char*>(bytes), size);
    // 8000 bytes pending plus 200 more make 8200, which go out in one flush. Below 8192 true means
    // only that the bytes were taken; a write error may first show in a later call.
    return file.pending.size() < kWriteBufferBytes || FlushNewFile(file);
}

bool FinishNewFile(NewFile& file) {
    bool whole = FlushNewFile(file);
    // The descriptor is closed even after a failed write, but a close error is noted only when
    // nothing failed earlier.
    if (close(file.descriptor) != 0 && whole) {
        NoteWriteFailure(errno);
        whole = false;
    }
    if (whole && writeFaults.failClose) {
        NoteWriteFailure(EIO);
        whole = false;
    }
    if (whole && std::rename(file.newPath.c_str(), file.hostPath.c_str()) != 0) {
        NoteWriteFailure(errno);
        whole = false;
    }
    if (whole) NoteEntryRenamed(file.newPath, file.hostPath);
    if (!whole && unlink(file.newPath.c_str()) == 0) NoteEntryGone(file.newPath);
    NoteFileChange();
    file = NewFile{};
    return whole;
}

const WriteFaults& CurrentWriteFaults() { return writeFaults; }

void SimulateWriteFaults(const WriteFaults& faults) { writeFaults = faults; }

}  // namespace zrn
