// SPDX-License-Identifier: MIT
// Why a file could not be written or read, in a few words for a message box.
#pragma once

#include <string>

namespace zrn {

// Why the last file written whole (an Output file, a whole-file write, a
// directory made for one) failed: "the disk is full", "permission denied",
// "it is a directory"... Empty until one failed.
std::string LastWriteFailure();
// Kept for LastWriteFailure: an errno value, or the words themselves.
void NoteWriteFailure(int error);
void NoteWriteFailure(const std::string& words);
// The words for an errno value.
std::string FailureWords(int error);
// Why the regular file at `path` (a system path) cannot be opened for
// reading; empty when it can.
std::string ReadFailure(const std::string& path);

}  // namespace zrn
