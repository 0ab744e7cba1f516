// SPDX-License-Identifier: MIT
// Reading and writing the window's placement line, and keeping it on a screen.
#include "platform/window/WindowPlacement.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace zrn {

namespace {

// A whole decimal number within [lowest, highest], and nothing else.
std::optional<int> Number(const std::string& word, int lowest, int highest) {
    // from_chars takes a leading minus but neither a plus nor blanks. It stops at the first
    // character that is no digit, so "12px" leaves `rest` short of `end` and is refused.
    long value = 0;
    const char* end = word.data() + word.size();
    const auto [rest, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || rest != end || value < lowest || value > highest)
        return std::nullopt;
    // The range test has already passed, so with int bounds the cast loses nothing.
    return static_cast<int>(value);
}

// How much of a span [start, start + length) lies within [from, from + size).
long long Overlap(int start, int length, int from, int size) {
    // Worked in long long, since start + length can pass the range of int. For example, a window
    // at -100 and 800 wide on a screen from 0 to 1920 gives low 0, high 700, so 700.
    const long long low = std::max<long long>(start, from);
    const long long high = std::min<long long>(static_cast<long long>(start) + length,
                                               static_cast<long long>(from) + size);
    // Spans that don't meet give a high below low. Without the floor of 0, two such negatives
    // would multiply into a positive area in KeepOnScreen.
    return std::max(0LL, high - low);
}

}  // namespace

std::string FormatWindowPlacement(const WindowPlacement& placement) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %d %d %d\r\n", placement.fullScreen ? "full" : "window",
                  placement.x, placement.y, placement.width, placement.height);
    return line;
}

std::optional<WindowPlacement> ParseWindowPlacement(const std::string& text) {
    std::istringstream words(text);
    std::string state, x, y, width, height, extra;
    // Reading by words skips any white space, so the CR before the LF never sticks to the height.
    // A sixth word refuses the whole text.
    if (!(words >> state >> x >> y >> width >> height) || (words >> extra)) return std::nullopt;
    WindowPlacement placement;
    if (state == "full")
        placement.fullScreen = true;
    else if (state != "window")
        return std::nullopt;
    const auto left = Number(x, -kFarthestPlacePx, kFarthestPlacePx);
    const auto top = Number(y, -kFarthestPlacePx, kFarthestPlacePx);
    const auto wide = Number(width, 1, kLargestWindowPx);
    const auto high = Number(height, 1, kLargestWindowPx);
    if (!left || !top || !wide || !high) return std::nullopt;
    placement.x = *left;
    placement.y = *top;
    placement.width = *wide;
    placement.height = *high;
    return placement;
}

WindowPlacement KeepOnScreen(WindowPlacement placement, const std::vector<ScreenArea>& screens) {
    if (screens.empty()) return placement;
    const ScreenArea* best = &screens.front();
    // Starting at 0 with a strict comparison keeps the first screen when nothing overlaps, and the
    // earlier one when two overlap equally.
    long long bestArea = 0;
    for (const ScreenArea& screen : screens) {
        const long long area = Overlap(placement.x, placement.width, screen.x, screen.width) *
                               Overlap(placement.y, placement.height, screen.y, screen.height);
        if (area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    // A screen reported with no size counts as 1 pixel, because std::clamp needs an upper bound
    // that is not below the lower one.
    const int width = std::max(1, best->width), height = std::max(1, best->height);
    placement.width = std::clamp(placement.width, 1, width);
    placement.height = std::clamp(placement.height, 1, height);
    // The size must be clamped before the place: only then is the upper bound at or above best->x.
    // On a 1920 wide screen at 0, a window 800 wide at x 1800 moves to 1120.
    placement.x = std::clamp(placement.x, best->x, best->x + width - placement.width);
    placement.y = std::clamp(placement.y, best->y, best->y + height - placement.height);
    return placement;
}

}  // namespace zrn
