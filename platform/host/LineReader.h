// SPDX-License-Identifier: MIT
// Text lines read from a file a block at a time.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace zrn {

// Reads `descriptor` (not owned) 4 KiB at a time, as the C library's
// stream would on a disk: a file written over while it is read gives the
// rest of the block already read, then the new bytes from the same offset;
// once the end has been seen, nothing more is read.
class LineReader {
public:
    static constexpr size_t kBlockBytes = 4096;

    explicit LineReader(int descriptor) : descriptor_(descriptor) {}

    // The next line without its end (CR LF, LF or CR); nothing at the end of file.
    std::optional<std::string> ReadLine();
    bool AtEnd() { return !Fill(); }

private:
    // A byte waits in the block, read anew when it is used up.
    bool Fill();

    static constexpr size_t kUnknown = static_cast<size_t>(-1);
    int descriptor_;
    std::array<char, kBlockBytes> block_;
    size_t position_ = 0, end_ = 0;
    // Where the block's next LF stands (end_ for none), so that a file of
    // CR-ended lines does not look for one at every line.
    size_t newline_ = kUnknown;
    bool atEnd_ = false;
};

}  // namespace zrn
