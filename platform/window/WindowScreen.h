// SPDX-License-Identifier: MIT
// How the picture reaches the window: SDL's window surface, or its renderer (ZRN_RENDER=gl).
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/DirtyRegion.h"
#include "platform/window/Scale.h"

namespace zrn {

// One present: the frame, where it stands, what changed since the last
// present, and the arrow.
struct WindowPicture {
    IndexFrame frame;
    ArgbPalette palette{};
    PixelRect picture;  // in the output's pixels; the arrow is cut at its edge
    std::optional<PixelRect> arrow;
    // In frame pixels; nothing: the whole window, the black around the picture too.
    const DirtyRegion* changed = nullptr;
};

class WindowScreen {
public:
    virtual ~WindowScreen() = default;
    // The output's real pixels (more than the window's points on a high-DPI screen).
    virtual void OutputSize(int& width, int& height) const = 0;
    // False when nothing could be shown: the next present must be whole.
    virtual bool Present(const WindowPicture& picture) = 0;
};

// The window surface, scaled on the CPU, only what changed sent to the
// display; no GL context. Nothing, with `error` set, where the host has no
// such surface (SDL would make one through GL).
std::unique_ptr<WindowScreen> OpenSurfaceScreen(SDL_Window* window, std::string& error);

// SDL's renderer (a GL context where the host has one): the whole frame
// uploaded and scaled by the GPU at every present.
std::unique_ptr<WindowScreen> OpenRendererScreen(SDL_Window* window, std::string& error);

}  // namespace zrn
