// The window's place, size and full-screen state, kept over a restart of the shell.
#pragma once

#include <optional>
#include <string>

namespace zrn {

// The window as the user left it: where it stands and how large it is when
// not full screen (in the window system's units), and whether it is full screen.
struct WindowPlacement {
    bool fullScreen = false;
    int x = 0, y = 0, width = 0, height = 0;
};

// The shell leaves this in its cache when it ends; the next start of the
// same launcher session (ZRN_RUN above 1) opens its window the same way.
inline constexpr const char* kWindowPlacementFile = "cache\\WINDOW.DAT";

// One line: "full X Y W H" or "window X Y W H".
std::string FormatWindowPlacement(const WindowPlacement& placement);

// Nothing for anything but a line FormatWindowPlacement writes with a size
// of at least one pixel.
std::optional<WindowPlacement> ParseWindowPlacement(const std::string& text);

}  // namespace zrn
