// SPDX-License-Identifier: MIT
// A file a whole session writes line by line: the trace, a recording.
#pragma once

#include <string>
#include <string_view>

namespace zrn {

// Opened once and written through line by line, so that nothing is lost
// however the program ends. A write that fails (a full disk, a file-size
// limit, a reader gone) is said once on standard error, and the file is
// closed: later lines are dropped, and the program goes on.
class LineFile {
public:
    LineFile() = default;
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    ~LineFile() { Close(); }

    // `path` is a host path, "-" standard error; `variable` is the setting
    // that named it, for the message. Empties the file unless `append`. A
    // FIFO opens only while a program reads it: nothing waits for one.
    // False when the file cannot be written.
    bool Open(const std::string& variable, const std::string& path, bool append);
    void Write(std::string_view line);
    void Close();
    bool IsOpen() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
    std::string variable_;
    std::string path_;
};

// Why `path` cannot be written (opened without emptying it), or "" when
// it can: for the check of the settings. A FIFO is opened here once and
// held: the Open that follows (in this process) uses that opening, so that
// its reader is never told of an end, and a launcher that checked keeps it
// open for the whole session.
std::string WhyNotWritable(const std::string& path);

}  // namespace zrn
