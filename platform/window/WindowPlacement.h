// SPDX-License-Identifier: MIT
// The window's place, size and full-screen state, kept over a restart of the shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// The largest window SDL makes, and the reach of the window system's
// coordinates: a number beyond them is a damaged file, not a wish.
inline constexpr int kLargestWindowPx = 16384;
inline constexpr int kFarthestPlacePx = 32767;

// One line ended by CR LF: "full X Y W H" or "window X Y W H". A line
// ended by LF alone reads as well.
std::string FormatWindowPlacement(const WindowPlacement& placement);

// Nothing for anything but a line FormatWindowPlacement writes, with a size
// of 1 to kLargestWindowPx and a place within kFarthestPlacePx of 0.
std::optional<WindowPlacement> ParseWindowPlacement(const std::string& text);

// The usable part of one of the host's screens.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// The placement moved onto the screen it overlaps most (the first of
// `screens`, where a new window opens, when it overlaps none), and made no
// larger than that screen, so that the whole window is on it. Unchanged when
// there are no screens to go by.
WindowPlacement KeepOnScreen(WindowPlacement placement, const std::vector<ScreenArea>& screens);

}  // namespace zrn
