// SPDX-License-Identifier: MIT
// X errors that must not end the process on Xlib's default handler.
#pragma once

#include <SDL.h>

namespace zrn {

// Installs, once, the process's handler of X errors: a BadWindow about one
// of the system's own windows (one the server destroyed under it, a request
// SDL still sent there) is ignored, and so is every error while the system
// ends; any other goes to the handler that was there before (Xlib's, which
// ends the process). Called before SDL starts, so that SDL keeps it beneath
// its own and puts it back when it closes the display.
void InstallXErrorHandler();

// Counts `window` among the system's own. Does nothing on other hosts.
void NoteOwnXWindow(SDL_Window* window);

// Whether the system has decided to end (a close being handled, an end
// signal, the program's end): then no X error counts.
void SetEndingForXErrors(bool ending);

}  // namespace zrn
