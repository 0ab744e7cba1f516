// SPDX-License-Identifier: MIT
// A line found with two scans of a block (for its LF, then for a CR before
// it), or taken whole from the text the file held before while every block
// read equals it.
#include "platform/host/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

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
        text->lines.push_back({start, stop - start, next});
        start = next;
    }
    text->linesKept = std::min(linesKept, text->lines.size());
    return text;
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
    ssize_t n = 0;
    do {
        n = read(descriptor_, block_.data(), block_.size());
    } while (n < 0 && errno == EINTR);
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
            std::memcmp(block_.data(), known_->bytes.data() + blockStart_, end_) == 0)
            verified_ = blockStart_ + end_;
        else
            Mismatch(blockStart_);
    }
    if (recording_ && !tooLong_) {
        if (record_.size() + end_ > kMostKnownBytes) {
            tooLong_ = true;
            std::string().swap(record_);
        } else {
            record_.append(block_.data(), end_);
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
    const char* inBlock = block_.data() + position_;
    size_t length = 0;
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
