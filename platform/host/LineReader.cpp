// SPDX-License-Identifier: MIT
// A line found with two scans of a block (for its LF, then for a CR before
// it), or taken whole from the text the file held before while every block
// read equals it.
#include "platform/host/LineReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace zrn {

std::shared_ptr<const KnownText> MakeKnownText(std::string bytes, size_t linesKept) {
    auto text = std::make_shared<KnownText>();
    text->bytes = std::move(bytes);
    const char* data = text->bytes.data();
    const size_t size = text->bytes.size();
    for (size_t start = 0; start < size;) {
        const void* lf = std::memchr(data + start, '\n', size - start);
        const size_t newline = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : size;
        const void* cr = std::memchr(data + start, '\r', newline - start);
        const size_t stop = cr ? static_cast<size_t>(static_cast<const char*>(cr) - data) : newline;
        if (stop == size) break;  // no end: the line may go on
        size_t next = stop + 1;
        if (data[stop] == '\r') {
            if (next == size) break;  // an LF may follow
            if (data[next] == '\n') ++next;
        }
        // A lone CR ends the line only when the byte after it, read and
        // equal, is no LF.
        const bool loneCr = data[stop] == '\r' && next == stop + 1;
        text->lines.push_back({start, stop - start, next, loneCr ? next + 1 : next});
        start = next;
    }
    text->linesKept = std::min(linesKept, text->lines.size());
    return text;
}

namespace {

uint64_t fileChanges = 0;

// Read-ahead buffers of readers closed, for the next (an event reopens its
// script): no allocation and no page touched anew at every open.
struct SpareBuffer {
    std::unique_ptr<char[]> bytes;
    size_t room = 0;
};
constexpr size_t kMostSpares = 4;
std::vector<SpareBuffer>& Spares() {
    static std::vector<SpareBuffer> spares;
    return spares;
}

int64_t MonotonicNanoseconds() {
    timespec now{};
    // Coarse: a few milliseconds of grain against 10 ms, for a tenth of the cost.
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

void NoteFileChange() { ++fileChanges; }
uint64_t FileChanges() { return fileChanges; }

LineReader::~LineReader() {
    std::vector<SpareBuffer>& spares = Spares();
    if (ahead_ && spares.size() < kMostSpares) spares.push_back({std::move(ahead_), aheadRoom_});
}

ssize_t LineReader::ReadBlock() {
    const size_t aheadEnd = aheadStart_ + aheadBytes_;
    if (aheadBytes_ > 0 && aheadChanges_ == fileChanges && blockStart_ >= aheadStart_ &&
        blockStart_ < aheadEnd && MonotonicNanoseconds() - aheadTime_ < kFreshNanoseconds) {
        block_ = ahead_.get() + (blockStart_ - aheadStart_);
        return static_cast<ssize_t>(std::min(kBlockBytes, aheadEnd - blockStart_));
    }
    // Bytes read ahead past this block may be stale: read from the block on.
    if (aheadBytes_ > 0 && blockStart_ != aheadEnd &&
        lseek(descriptor_, static_cast<off_t>(blockStart_), SEEK_SET) < 0)
        return -1;
    if (!sized_) {
        sized_ = true;
        struct stat info {};
        if (fstat(descriptor_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
            fileBytes_ = static_cast<size_t>(info.st_size);
    }
    // The rest of the file as it was sized and one byte more, in whole blocks.
    size_t want = kBlockBytes;
    if (fileBytes_ > blockStart_)
        want = std::min(kMostAheadBytes,
                        (fileBytes_ - blockStart_) / kBlockBytes * kBlockBytes + kBlockBytes);
    if (aheadRoom_ < want) {
        std::vector<SpareBuffer>& spares = Spares();
        const auto spare = std::find_if(spares.begin(), spares.end(),
                                        [&](const SpareBuffer& b) { return b.room >= want; });
        if (spare != spares.end()) {
            ahead_ = std::move(spare->bytes);
            aheadRoom_ = spare->room;
            spares.erase(spare);
        } else {
            ahead_.reset(new char[want]);  // left unset: read() fills it
            aheadRoom_ = want;
        }
    }
    ssize_t n = 0;
    do {
        n = read(descriptor_, ahead_.get(), want);
    } while (n < 0 && errno == EINTR);
    aheadStart_ = blockStart_;
    aheadBytes_ = n > 0 ? static_cast<size_t>(n) : 0;
    aheadChanges_ = fileChanges;
    aheadTime_ = MonotonicNanoseconds();
    block_ = ahead_.get();
    return n <= 0 ? n : static_cast<ssize_t>(std::min(kBlockBytes, aheadBytes_));
}

void LineReader::CompareWith(std::shared_ptr<const KnownText> known) {
    known_ = std::move(known);
    matching_ = known_ != nullptr;
    knownLines_ = known_ ? known_->lines.data() : nullptr;
    knownCount_ = known_ ? known_->lines.size() : 0;
    knownBytes_ = known_ ? known_->bytes.data() : nullptr;
    verified_ = 0;
}

void LineReader::Mismatch(size_t at) {
    matching_ = false;
    recording_ = true;
    changedAt_ = at;
    record_.assign(known_->bytes, 0, at);
}

bool LineReader::Fill() {
    if (position_ < end_) return true;
    if (atEnd_) return false;
    blockStart_ += end_;
    const ssize_t n = ReadBlock();
    position_ = 0;
    newline_ = kUnknown;
    if (n <= 0) {
        end_ = 0;
        atEnd_ = true;
        // A file shorter than the text it held.
        if (matching_ && verified_ < known_->bytes.size()) Mismatch(verified_);
        return false;
    }
    end_ = static_cast<size_t>(n);
    if (matching_) {
        if (blockStart_ + end_ <= known_->bytes.size() &&
            std::memcmp(block_, known_->bytes.data() + blockStart_, end_) == 0)
            verified_ = blockStart_ + end_;
        else
            Mismatch(blockStart_);
    }
    if (recording_ && !tooLong_) {
        if (record_.size() + end_ > kMostKnownBytes) {
            tooLong_ = true;
            std::string().swap(record_);
        } else {
            record_.append(block_, end_);
        }
    }
    return true;
}

size_t LineReader::SkipKnownLines(size_t count) {
    size_t skipped = 0;
    while (skipped < count && Fill() && TakeKnown(nullptr)) ++skipped;
    return skipped;
}

bool LineReader::NextLineRead(std::string_view& line) {
    if (!Fill()) return false;
    if (TakeKnown(&line)) return true;
    const size_t lineStart = blockStart_ + position_;
    const KnownLine* known = nullptr;
    if (known_ && linesRead_ < known_->lines.size()) {
        known = &known_->lines[linesRead_];
        if (known->start != lineStart) known = nullptr;
    }
    ++linesRead_;
    // A line within one block is given where it stands; one that crosses
    // a block's end is gathered in spill_.
    bool spilled = false;
    const char* inBlock = block_ + position_;
    size_t length = 0;
    for (;;) {
        const char* start = block_ + position_;
        if (newline_ == kUnknown || newline_ < position_) {
            const void* found = std::memchr(start, '\n', end_ - position_);
            newline_ = found ? static_cast<size_t>(static_cast<const char*>(found) - block_) : end_;
        }
        const void* cr = std::memchr(start, '\r', newline_ - position_);
        const size_t stop =
            cr ? static_cast<size_t>(static_cast<const char*>(cr) - block_) : newline_;
        if (spilled) {
            spill_.append(start, stop - position_);
        } else {
            length = stop - position_;
        }
        position_ = stop;
        if (stop < end_) break;
        if (!spilled) {
            spill_.assign(inBlock, length);
            spilled = true;
        }
        if (!Fill()) {  // the last line, with no end
            line = spill_;
            return true;
        }
    }
    const char ending = block_[position_++];
    // CR LF is one end, even when the block ends between the two.
    if (ending == '\r' && position_ == end_) {
        if (!spilled) {
            spill_.assign(inBlock, length);
            spilled = true;
        }
        if (Fill() && block_[position_] == '\n') ++position_;
    } else if (ending == '\r' && block_[position_] == '\n') {
        ++position_;
    }
    lastKnown_ = known && known->next == blockStart_ + position_ && known->next <= verified_;
    line = spilled ? std::string_view(spill_) : std::string_view(inBlock, length);
    return true;
}

std::optional<std::string> LineReader::ReadLine() {
    std::string_view line;
    if (!NextLine(line)) return std::nullopt;
    return std::string(line);
}

std::shared_ptr<const KnownText> LineReader::Known() const {
    if (!known_ || tooLong_) return nullptr;
    if (!recording_) return known_;
    size_t kept = 0;
    while (kept < known_->lines.size() && known_->lines[kept].next < changedAt_) ++kept;
    return MakeKnownText(record_, kept);
}

}  // namespace zrn
