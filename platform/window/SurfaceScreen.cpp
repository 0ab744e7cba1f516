// SPDX-License-Identifier: MIT
// Presenting through the window surface: changed rectangles scaled on the CPU and sent alone.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/window/WindowScreen.h"

namespace zrn {

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

// The rectangle is cut to the output before a pixel is touched, so callers may pass sizes that run
// past the edges.
void Fill(const OutputPixels& out, const PixelRect& rect, uint32_t colour) {
    const PixelRect cut = Intersect(rect, PixelRect{0, 0, out.width, out.height});
    for (int y = cut.y; y < cut.y + cut.height; ++y) {
        // The pitch counts bytes and may exceed width * 4, so the row is found through a byte
        // pointer.
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out.pixels) +
                                                    static_cast<ptrdiff_t>(y) * out.pitchBytes);
        std::fill(row + cut.x, row + cut.x + cut.width, colour);
    }
}

// Black around the picture: the bands above and below, then beside it.
void FillAround(const OutputPixels& out, const PixelRect& picture) {
    Fill(out, PixelRect{0, 0, out.width, picture.y}, kBlack);
    // The full output height is more than is left here, and Fill cuts it. With a 600-row output
    // and a picture at y 60, 480 high, rows 540 to 599 turn black.
    Fill(out, PixelRect{0, picture.y + picture.height, out.width, out.height}, kBlack);
    Fill(out, PixelRect{0, picture.y, picture.x, picture.height}, kBlack);
    Fill(out, PixelRect{picture.x + picture.width, picture.y, out.width, picture.height}, kBlack);
}

// The first present writes every pixel of the new surface (shared memory
// under X), pages the kernel must clear and account one at a time: they
// are made before it, two halves at once, the second half on a thread of
// its own; the caller then makes whatever the thread has not made yet, so
// a thread that is slow to start costs no more than doing it all alone.
// At 2x that is about half the time the present's own faults would take.
// A kernel that does not know the call leaves the pages to the faults.
void MakePages(const SDL_Surface& surface) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    if (page == 0) return;
    const auto first = reinterpret_cast<uintptr_t>(surface.pixels);
    const uintptr_t start = (first + page - 1) / page * page;
    const uintptr_t end = first + static_cast<uintptr_t>(surface.pitch) * surface.h;
    if (end <= start) return;
    const auto make = [](uintptr_t from, uintptr_t to) {
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    };
    const uintptr_t middle = std::min(end, start + (end - start) / 2 / page * page);
    std::thread second;
    try {
        second = std::thread(make, middle, end);
    } catch (const std::system_error&) {
        // No thread to spare: the caller makes them all.
    }
    make(start, middle);
    make(middle, end);
    if (second.joinable()) second.join();
#else
    (void)surface;
#endif
}

class SurfaceScreen final : public WindowScreen {
public:
    explicit SurfaceScreen(SDL_Window* window) : window_(window) {}

    void OutputSize(int& width, int& height) const override {
        if (const SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
            width = surface->w;
            height = surface->h;
        } else {
            SDL_GetWindowSize(window_, &width, &height);
        }
    }

    bool Present(const WindowPicture& p) override {
        // Fetched anew for each picture because SDL drops the old surface when the window is
        // resized, so a kept pointer could dangle.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return false;
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        // The usual X server's 24-bit pixels are written in place; any other
        // format is drawn beside and converted rectangle by rectangle.
        const Uint32 format = surface->format->format;
        // Both formats hold red, green and blue in the same bits. RGB888 merely ignores the top
        // byte, so kBlack's 0xFF there does no harm.
        const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
        OutputPixels out{static_cast<uint32_t*>(surface->pixels), surface->w, surface->h,
                         surface->pitch};
        if (!direct) {
            // Old contents may stay in the shadow, since only rectangles drawn in this call are
            // copied out of it.
            shadow_.resize(static_cast<size_t>(surface->w) * surface->h);
            out = OutputPixels{shadow_.data(), surface->w, surface->h, surface->w * 4};
        }
        rects_.clear();
        // A null list means redraw everything, bars included. Draw then records no rectangle, and
        // the whole surface is entered as the only one.
        if (!p.changed) {
            FillAround(out, p.picture);
            Draw(p, DirtyRect{0, 0, p.frame.width, p.frame.height}, out);
            rects_.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
        } else {
            for (const DirtyRect& rect : *p.changed) Draw(p, rect, out);
        }
        if (!direct) {
            for (const SDL_Rect& r : rects_) {
                // Offsets differ on the two sides: at x 10 the shadow is 40 bytes in, a 16-bit
                // surface 20.
                const uint8_t* from = reinterpret_cast<const uint8_t*>(shadow_.data()) +
                                      static_cast<size_t>(r.y) * out.pitchBytes + r.x * 4;
                uint8_t* to = static_cast<uint8_t*>(surface->pixels) +
                              static_cast<size_t>(r.y) * surface->pitch +
                              r.x * surface->format->BytesPerPixel;
                SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, out.pitchBytes, format,
                                  to, surface->pitch);
            }
        }
        // SDL wants the surface unlocked before it is shown. An empty change list, or one that
        // scaled to nothing, then counts as success.
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (rects_.empty()) return true;
        return SDL_UpdateWindowSurfaceRects(window_, rects_.data(),
                                            static_cast<int>(rects_.size())) == 0;
    }

private:
    void Draw(const WindowPicture& p, const DirtyRect& source, const OutputPixels& out) {
        const PixelRect drawn = scaler_.Scale(p.frame, p.palette, source, p.picture, out);
        if (drawn.width == 0 || drawn.height == 0) return;
        // Scaling has just overwritten this area, so the arrow is laid over it again, but only
        // inside it. A moved arrow therefore needs both its old and new places among the changed
        // rectangles.
        if (p.arrow) OverlayArrow(ArrowCursor(), *p.arrow, Intersect(drawn, p.picture), out);
        if (p.changed) rects_.push_back(SDL_Rect{drawn.x, drawn.y, drawn.width, drawn.height});
    }

    // Borrowed: nothing here destroys the window, so it must outlive this object.
    SDL_Window* window_;
    FrameScaler scaler_;
    std::vector<SDL_Rect> rects_;
    std::vector<uint32_t> shadow_;
};

}  // namespace

std::unique_ptr<WindowScreen> OpenSurfaceScreen(SDL_Window* window, std::string& error) {
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        error = std::string("no window surface: ") + SDL_GetError();
        return nullptr;
    }
    MakePages(*surface);
    return std::make_unique<SurfaceScreen>(window);
}

}  // namespace zrn
