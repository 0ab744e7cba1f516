// SPDX-License-Identifier: MIT
// Why a file could not be written or read, in a few words for a message box.
#include "platform/host/FileFailure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/TextHelpers.h"
#include "platform/host/Files.h"

namespace zrn {

namespace {

// Puts errno values into short phrases and keeps the phrase of the latest write failure in this
// one string, shared by the whole process. Both NoteWriteFailure forms overwrite it and nothing
// here clears it, so it outlasts later successful writes. ReadFailure returns its words directly
// and leaves the kept ones alone.
std::string lastWriteFailure;

}  // namespace

std::string FailureWords(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EROFS:
            return "the disk is read-only";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EISDIR:
            return "it is a directory";
        case EFBIG:
            return "the file is too large";
        case ENOENT:
        case ENOTDIR:
            return "its directory is missing";
        case EIO:
            return "a disk error";
        default: {
            std::string words = std::strerror(error);
            // Lowered to match the phrases above: "Too many open files" becomes "too many open
            // files".
            if (!words.empty()) words[0] = LowerLetter(words[0]);
            return words;
        }
    }
}

std::string LastWriteFailure() { return lastWriteFailure; }

void NoteWriteFailure(int error) { lastWriteFailure = FailureWords(error); }

void NoteWriteFailure(const std::string& words) { lastWriteFailure = words; }

std::string ReadFailure(const std::string& path) {
    const std::string hostPath = ResolvePath(path);
    struct stat info;
    if (stat(hostPath.c_str(), &info) != 0) return FailureWords(errno);
    if (S_ISDIR(info.st_mode)) return "it is a directory";
    if (!S_ISREG(info.st_mode)) return "it is not a plain file";
    // Only a real open shows whether reading is permitted. O_NONBLOCK keeps it from waiting if a
    // FIFO took the name after the stat.
    const int descriptor = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return FailureWords(errno);
    close(descriptor);
    return "";
}

}  // namespace zrn
