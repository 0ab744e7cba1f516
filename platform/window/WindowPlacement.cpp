// Reading and writing the window's placement line.
#include "platform/window/WindowPlacement.h"

#include <cstdio>
#include <cstring>

namespace zrn {

std::string FormatWindowPlacement(const WindowPlacement& placement) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %d %d %d\n", placement.fullScreen ? "full" : "window",
                  placement.x, placement.y, placement.width, placement.height);
    return line;
}

std::optional<WindowPlacement> ParseWindowPlacement(const std::string& text) {
    char state[8] = {};
    WindowPlacement placement;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%7s %d %d %d %d%n", state, &placement.x, &placement.y,
                    &placement.width, &placement.height, &consumed) != 5)
        return std::nullopt;
    const std::string rest = text.substr(static_cast<size_t>(consumed));
    if (rest.find_first_not_of(" \r\n") != std::string::npos) return std::nullopt;
    if (std::strcmp(state, "full") == 0)
        placement.fullScreen = true;
    else if (std::strcmp(state, "window") != 0)
        return std::nullopt;
    // Larger than any screen means a damaged file, not a wish.
    constexpr int kLargestPx = 32768;
    if (placement.width < 1 || placement.height < 1 || placement.width > kLargestPx ||
        placement.height > kLargestPx)
        return std::nullopt;
    return placement;
}

}  // namespace zrn
