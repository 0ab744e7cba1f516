// SPDX-License-Identifier: MIT
// Text lines read from a file a block at a time.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

// A line of a text: its bytes at [start, start + length), the next line at
// `next`; the file's first `needed` bytes must be the text's for the line to
// be the same (one past a lone CR, which an LF after it would join).
struct KnownLine {
    size_t start = 0, length = 0, next = 0, needed = 0;
};

// What a file held when it was last read, with the lines that end inside
// it (a last line with no end, or one ending in a CR that may yet be
// followed by LF, is left out: it might go on).
struct KnownText {
    std::string bytes;
    std::vector<KnownLine> lines;
    // How many leading lines are the same as in the text this one replaced.
    size_t linesKept = 0;
};

// The text and its lines, as a reader would split it.
std::shared_ptr<const KnownText> MakeKnownText(std::string bytes, size_t linesKept = 0);

// Counts the changes this process makes to files (writes, closes of written
// files, renames, deletions), so that bytes read ahead are used only while
// nothing the process did can have changed them.
void NoteFileChange();
uint64_t FileChanges();

// Reads `descriptor` (not owned) 4 KiB at a time, as the C library's
// stream would on a disk: a file written over while it is read gives the
// rest of the block already read, then the new bytes from the same offset;
// once the end has been seen, nothing more is read. The blocks are read
// ahead in one call and used while they are fresh: a file this process has
// changed since, or one read ahead more than kFreshNanoseconds ago (an edit
// by another program during a SLEEP, say), is read again from the block on.
class LineReader {
public:
    static constexpr size_t kBlockBytes = 4096;
    // Texts longer than this are not kept for comparing.
    static constexpr size_t kMostKnownBytes = 16u << 20;
    // The most read ahead in one call.
    static constexpr size_t kMostAheadBytes = 1u << 20;
    static constexpr int64_t kFreshNanoseconds = 10'000'000;

    explicit LineReader(int descriptor) : descriptor_(descriptor) {}
    // The same for a regular file whose size the opener has just read: the
    // first read needs no look at it again.
    LineReader(int descriptor, size_t fileBytes)
        : descriptor_(descriptor), sized_(true), fileBytes_(fileBytes) {}
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line without its end (CR LF, LF or CR); false at the end of
    // file. The view lasts until the next read.
    bool NextLine(std::string_view& line) {
        lastKnown_ = false;
        return (position_ < end_ && TakeKnown(&line)) || NextLineRead(line);
    }
    std::optional<std::string> ReadLine();
    bool AtEnd() { return !Fill(); }

    // Compares every block read from now on with `known` (from the first
    // byte of the file, so before the first read only). Lines lying wholly
    // in blocks equal to its bytes come from it with no search for their
    // ends; an empty text just keeps what is read.
    void CompareWith(std::shared_ptr<const KnownText> known);
    // Passes up to `count` lines while they are known ones, with no view of
    // them; how many it passed.
    size_t SkipKnownLines(size_t count);
    // Whether the last line NextLine gave is known line LinesRead() - 1.
    bool LastLineKnown() const { return lastKnown_; }
    size_t LinesRead() const { return linesRead_; }
    // The file as known after this reading: the text given when every byte
    // read matched it, else a new one of what was read (nothing when too long).
    std::shared_ptr<const KnownText> Known() const;

private:
    // A byte waits in the block, read anew when it is used up.
    bool Fill();
    // The block at blockStart_ into block_ (its size, 0 at the end).
    ssize_t ReadBlock();
    void Mismatch(size_t at);
    // The next line from the known text when it lies wholly in equal blocks.
    bool TakeKnown(std::string_view* line) {
        if (linesRead_ >= knownCount_) return false;
        const KnownLine& known = knownLines_[linesRead_];
        // Bytes verified lie in blocks read, so the line ends in one.
        if (known.start != blockStart_ + position_ || known.needed > verified_) return false;
        position_ += known.next - known.start;
        ++linesRead_;
        lastKnown_ = true;
        if (line) *line = std::string_view(knownBytes_ + known.start, known.length);
        return true;
    }
    // NextLine once the known text cannot give the line.
    bool NextLineRead(std::string_view& line);

    static constexpr size_t kUnknown = static_cast<size_t>(-1);
    int descriptor_;
    const char* block_ = nullptr;  // the block's bytes, in ahead_
    size_t position_ = 0, end_ = 0;
    size_t blockStart_ = 0;  // the file offset of block_[0]
    // Bytes read ahead from the file offset aheadStart_, valid while
    // FileChanges() is aheadChanges_.
    std::unique_ptr<char[]> ahead_;
    size_t aheadRoom_ = 0, aheadStart_ = 0, aheadBytes_ = 0;
    uint64_t aheadChanges_ = 0;
    int64_t aheadTime_ = 0;  // when read ahead, on the monotonic clock
    bool sized_ = false;
    size_t fileBytes_ = 0;  // the size when first read (regular files)
    // Where the block's next LF stands (end_ for none), so that a file of
    // CR-ended lines does not look for one at every line.
    size_t newline_ = kUnknown;
    bool atEnd_ = false;
    size_t linesRead_ = 0;
    std::string spill_;  // a line that crosses a block's end

    std::shared_ptr<const KnownText> known_;
    // known_'s lines and bytes, read at every line without going through it.
    const KnownLine* knownLines_ = nullptr;
    size_t knownCount_ = 0;
    const char* knownBytes_ = nullptr;
    size_t verified_ = 0;  // the file's first bytes found equal to known_'s
    bool matching_ = false;
    bool lastKnown_ = false;
    bool recording_ = false, tooLong_ = false;
    size_t changedAt_ = 0;
    std::string record_;  // the known prefix, then every byte read since it differed
};

}  // namespace zrn
