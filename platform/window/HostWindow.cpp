// SPDX-License-Identifier: MIT
// Asking the X server directly about our window (other hosts: SDL knows).
#include "platform/window/HostWindow.h"

#include <SDL_syswm.h>

namespace zrn {

#if defined(SDL_VIDEO_DRIVER_X11)
}  // namespace zrn

#include <X11/Xatom.h>

namespace zrn {

namespace {

// True only when SDL runs on its X11 driver. The display and window handles in `info` hold good in
// that case alone, so both callers test the result before they read them.
bool X11Window(SDL_Window* window, SDL_SysWMinfo& info) {
    // SDL compares this version with its own to learn the struct's layout; left unset, the query
    // fails.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

std::optional<WindowSize> HostWindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Window(window, info)) return std::nullopt;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return std::nullopt;
    return WindowSize{attributes.width, attributes.height};
}

bool WindowManagerRunning(SDL_Window* window) {
    SDL_SysWMinfo info;
    // On another driver the answer is yes, which leaves full screen to SDL.
    if (!X11Window(window, info)) return true;
    Display* display = info.info.x11.display;
    // A compliant window manager names its own window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // With True, XInternAtom creates nothing: None means that no client has ever used the name on
    // this server.
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    // A missing property also returns Success, but with type None and no items, so status alone
    // proves nothing.
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
}

#else

std::optional<WindowSize> HostWindowSize(SDL_Window*) { return std::nullopt; }
bool WindowManagerRunning(SDL_Window*) { return true; }

#endif

}  // namespace zrn
