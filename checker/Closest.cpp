// SPDX-License-Identifier: MIT
// Suggestions: the closest known word by edit distance, and UTF-8 spotting.
#include <algorithm>
#include <vector>

#include "checker/Check.h"
#include "platform/TextHelpers.h"

namespace zrn {

namespace {

// Insertions, deletions, substitutions and swaps of neighbours each cost one.
// Three rows of `b` (a swap looks two rows back): memory stays that of the
// shorter, known word however long the unknown one is.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> twoBack(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = UpperLetter(a[i - 1]) == UpperLetter(b[j - 1]) ? 0 : 1;
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + change});
            if (i > 1 && j > 1 && UpperLetter(a[i - 1]) == UpperLetter(b[j - 2]) &&
                UpperLetter(a[i - 2]) == UpperLetter(b[j - 1]))
                row[j] = std::min(row[j], twoBack[j - 2] + 1);
        }
        std::swap(twoBack, previous);
        std::swap(previous, row);
    }
    return previous[b.size()];
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid multi-byte UTF-8 sequence at `at`, or 0.
size_t Utf8Length(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

}  // namespace

std::string_view ClosestWord(std::string_view word, std::span<const std::string_view> candidates) {
    size_t longest = 0;
    for (std::string_view candidate : candidates) longest = std::max(longest, candidate.size());
    // At least the difference in length apart from every candidate: nothing
    // is like it, and measuring would take time in proportion to its length.
    if (word.size() > kSuggestionLengthFactor * longest) return {};
    std::string_view best;
    size_t bestDistance = 0;
    for (std::string_view candidate : candidates) {
        const size_t distance = EditDistance(word, candidate);
        if (best.empty() || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::string DidYouMean(std::string_view word, std::span<const std::string_view> candidates) {
    const std::string_view closest = ClosestWord(word, candidates);
    return closest.empty() ? std::string() : "; did you mean " + std::string(closest) + "?";
}

std::string FirstUtf8Sequence(const std::string& text) {
    // Code page 437 text can hold a pair that happens to be UTF-8 ("═╗"), so
    // only a text whose every byte past ASCII is UTF-8 counts.
    std::string first;
    for (size_t at = 0; at < text.size(); ++at) {
        if (static_cast<unsigned char>(text[at]) < 0x80) continue;
        const size_t length = Utf8Length(text, at);
        if (length == 0) return {};
        if (first.empty()) first = text.substr(at, length);
        at += length - 1;
    }
    return first;
}

}  // namespace zrn
