// SPDX-License-Identifier: MIT
// Writing a file whole or not at all: a new file beside the name, which
// replaces the name only once every byte is on the disk. For Files.cpp;
// the line files share its writing.
#pragma once

#include <cstddef>
#include <string>

#include "platform/host/Files.h"

namespace zrn {

struct NewFile {
    int descriptor = -1;   // -1: none is being written
    std::string newPath;   // the new file while it is written
    std::string hostPath;  // the name it replaces
    std::string pending;   // taken from the caller, not yet given to the system
    bool failed = false;   // a write went wrong: the name will keep what it had
};

// False, and nothing made, when the name is a FIFO, a device or a directory
// (a symbolic link is fine: it is replaced, never followed) or no new file
// can be made beside it.
// `kind` is what a lookup of the name just learnt of it (a DT_ kind or
// kNoEntry), sparing a look at it again; DT_UNKNOWN (0) when nothing.
bool BeginNewFile(NewFile& file, const std::string& hostPath, int kind = 0);
// False once any write of the file has failed.
bool AppendToNewFile(NewFile& file, const void* bytes, size_t size);
bool FlushNewFile(NewFile& file);
// Puts the new file in place when every byte reached it, otherwise removes
// it; either way `file` is reset. True when it took the name.
bool FinishNewFile(NewFile& file);

// Every byte to the descriptor, or false with errno set; the simulated
// faults apply.
bool WriteAll(int descriptor, const char* bytes, size_t size);

// A write beyond a file-size limit comes back as a failed write (EFBIG)
// rather than ending the program; called before every open for writing.
void IgnoreFileSizeSignal();

const WriteFaults& CurrentWriteFaults();

}  // namespace zrn
