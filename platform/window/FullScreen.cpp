// SPDX-License-Identifier: MIT
// Full screen without the window manager's help where it gives none.
#include "platform/window/FullScreen.h"

#include <algorithm>

#include "platform/window/HostWindow.h"

namespace zrn {

namespace {

// A window manager that has not made the window full screen by then refused.
constexpr double kFullScreenGrantSeconds = 0.5;

// A bare X server resizes a window as asked, and nothing else would.
void EnterOwnFullScreen(SDL_Window* window, WindowMode& mode) {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) != 0) return;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    SDL_RaiseWindow(window);
    mode.state = FullScreen::Own;
}

}  // namespace

void EnterFullScreen(SDL_Window* window, WindowMode& mode, double now) {
    SDL_GetWindowPosition(window, &mode.windowed.x, &mode.windowed.y);
    SDL_GetWindowSize(window, &mode.windowed.w, &mode.windowed.h);
    if (!WindowManagerRunning(window)) {
        EnterOwnFullScreen(window, mode);
        return;
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    mode.state = FullScreen::Host;
    mode.grantCheckAt = now + kFullScreenGrantSeconds;
}

void LeaveFullScreen(SDL_Window* window, WindowMode& mode) {
    if (mode.state == FullScreen::Host) {
        SDL_SetWindowFullscreen(window, 0);  // SDL restores the window's size
    } else if (mode.state == FullScreen::Own) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, mode.windowed.w, mode.windowed.h);
        SDL_SetWindowPosition(window, mode.windowed.x, mode.windowed.y);
    }
    mode.state = FullScreen::Off;
    mode.grantCheckAt = -1;
}

bool CheckHostWindowSize(SDL_Window* window, WindowMode& mode, double now, bool windowChanged) {
    const bool grantDue = mode.grantCheckAt >= 0 && now >= mode.grantCheckAt;
    if (!windowChanged && !grantDue) return false;
    // The check is done, whatever it finds: a deadline left standing would
    // wake the idle window at once, for ever.
    if (grantDue) mode.grantCheckAt = -1;
    const auto real = HostWindowSize(window);
    if (!real) return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const bool differs = real->width != width || real->height != height;
    if (mode.state == FullScreen::Host && (grantDue || differs)) {
        SDL_Rect display{};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display);
        const bool granted = real->width == display.w && real->height == display.h;
        if (!granted && grantDue) {
            SDL_SetWindowFullscreen(window, 0);
            EnterOwnFullScreen(window, mode);
            return true;
        }
        return false;  // still on its way, or granted
    }
    if (!differs || mode.state != FullScreen::Off) return false;
    SDL_SetWindowSize(window, real->width, real->height);
    return true;
}

WindowPlacement PlacementOf(SDL_Window* window, const WindowMode& mode) {
    WindowPlacement placement{mode.state != FullScreen::Off, mode.windowed.x, mode.windowed.y,
                              mode.windowed.w, mode.windowed.h};
    if (mode.state == FullScreen::Off) {
        SDL_GetWindowPosition(window, &placement.x, &placement.y);
        SDL_GetWindowSize(window, &placement.width, &placement.height);
    }
    return placement;
}

}  // namespace zrn
