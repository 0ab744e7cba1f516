// SPDX-License-Identifier: MIT
// What the host's window system says about our window, where SDL may not know.
#pragma once

#include <SDL.h>

#include <optional>

namespace zrn {

struct WindowSize {
    int width = 0, height = 0;
};

// The window's size as the window system has it now, in pixels; nothing
// when the system cannot be asked (then SDL's own figure is all there is).
// SDL takes a full-screen request as granted, which a server without a
// window manager never grants.
std::optional<WindowSize> HostWindowSize(SDL_Window* window);

// False only when the window system is known to run without a window
// manager, which alone would carry out a full-screen request.
bool WindowManagerRunning(SDL_Window* window);

}  // namespace zrn
