// SPDX-License-Identifier: MIT
// A line found with two scans of a block (for its LF, then for a CR before it).
#include "platform/host/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zrn {

bool LineReader::Fill() {
    if (position_ < end_) return true;
    if (atEnd_) return false;
    ssize_t n = 0;
    do {
        n = read(descriptor_, block_.data(), block_.size());
    } while (n < 0 && errno == EINTR);
    position_ = 0;
    newline_ = kUnknown;
    if (n <= 0) {
        end_ = 0;
        atEnd_ = true;
        return false;
    }
    end_ = static_cast<size_t>(n);
    return true;
}

std::optional<std::string> LineReader::ReadLine() {
    if (!Fill()) return std::nullopt;
    std::string line;
    for (;;) {
        const char* start = block_.data() + position_;
        if (newline_ == kUnknown || newline_ < position_) {
            const void* found = std::memchr(start, '\n', end_ - position_);
            newline_ =
                found ? static_cast<size_t>(static_cast<const char*>(found) - block_.data()) : end_;
        }
        const void* cr = std::memchr(start, '\r', newline_ - position_);
        const size_t stop =
            cr ? static_cast<size_t>(static_cast<const char*>(cr) - block_.data()) : newline_;
        line.append(start, stop - position_);
        position_ = stop;
        if (stop < end_) break;
        if (!Fill()) return line;  // the last line, with no end
    }
    const char ending = block_[position_++];
    // CR LF is one end, even when the block ends between the two.
    if (ending == '\r' && Fill() && block_[position_] == '\n') ++position_;
    return line;
}

}  // namespace zrn
