// SPDX-License-Identifier: MIT
// Full screen for the window: the window manager's, or our own where none grants it.
#pragma once

#include <SDL.h>

#include "platform/window/WindowPlacement.h"

namespace zrn {

enum class FullScreen {
    Off,
    Host,  // the window manager's full screen, as SDL asks for it
    Own,   // a borderless window over the whole display, where no manager would do it
};

struct WindowMode {
    FullScreen state = FullScreen::Off;
    SDL_Rect windowed{};       // the window's place and size when last not full screen
    double grantCheckAt = -1;  // when to see whether the manager granted full screen
};

// Remembers the window's place and size, then asks the window manager for
// full screen, or makes the window cover the display where none runs.
void EnterFullScreen(SDL_Window* window, WindowMode& mode, double now);

// Back to the remembered place and size.
void LeaveFullScreen(SDL_Window* window, WindowMode& mode);

// SDL lays the picture out for the size it asked for; the window system has
// the last word. Called after every change to the window (`windowChanged`)
// and on every service while a grant is awaited: a full screen the manager
// did not grant becomes our own, and any other difference is taken as the
// window's real size. True when the window's size was changed here.
bool CheckHostWindowSize(SDL_Window* window, WindowMode& mode, double now, bool windowChanged);

// What a restart should bring back.
WindowPlacement PlacementOf(SDL_Window* window, const WindowMode& mode);

}  // namespace zrn
