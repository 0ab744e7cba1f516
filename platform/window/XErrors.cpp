// SPDX-License-Identifier: MIT
// The X error handler that keeps errors about the system's own windows from ending it.
#include "platform/window/XErrors.h"

#include <SDL_syswm.h>

#include <array>
#include <atomic>

#include "platform/host/EndSignals.h"

namespace zrn {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Xlib may call the handler on any thread that reads a connection (SDL
// wakes its wait through a second one): the handler reads atomics only.
std::atomic<XErrorHandler> previousHandler{nullptr};
std::atomic<bool> installed{false};
std::atomic<bool> ending{false};
// The system's windows, a new one for each window made; more than a few
// never exist in one run, and the oldest give way.
std::array<std::atomic<unsigned long>, 8> ownWindows{};
std::atomic<unsigned> ownCount{0};

bool OwnWindow(unsigned long id) {
    for (const auto& own : ownWindows)
        if (id != 0 && own.load() == id) return true;
    return false;
}

int OnXError(Display* display, XErrorEvent* error) {
    if (ending.load() || CaughtEndSignal() != 0) return 0;
    if (error->error_code == BadWindow && OwnWindow(error->resourceid)) return 0;
    const XErrorHandler previous = previousHandler.load();
    return previous ? previous(display, error) : 0;
}

}  // namespace

void InstallXErrorHandler() {
    if (!installed.exchange(true)) previousHandler.store(XSetErrorHandler(OnXError));
}

void NoteOwnXWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    const unsigned slot = ownCount.fetch_add(1) % ownWindows.size();
    ownWindows[slot].store(info.info.x11.window);
}

void SetEndingForXErrors(bool now) { ending.store(now); }

#else

void InstallXErrorHandler() {}
void NoteOwnXWindow(SDL_Window*) {}
void SetEndingForXErrors(bool) {}

#endif

}  // namespace zrn
