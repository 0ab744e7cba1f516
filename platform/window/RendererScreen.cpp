// SPDX-License-Identifier: MIT
// Presenting through SDL's renderer: the whole frame uploaded, the GPU scales it.
#include "platform/window/WindowScreen.h"

namespace zrn {

namespace {

// Redraws the whole window at each present. Upload turns the frame of palette indices into a
// streaming texture of the frame's own size, and Present clears the output, stretches that texture
// over the picture's rectangle, lays the arrow on top and shows the result. Start makes the
// arrow's texture and must succeed before the first Present. The object owns the renderer and both
// textures, but not the window.
class RendererScreen final : public WindowScreen {
public:
    RendererScreen(SDL_Window* window, SDL_Renderer* renderer)
        : window_(window), renderer_(renderer) {}
    ~RendererScreen() override {
        // Textures go before the renderer: destroying it frees those it made, which would leave
        // these pointers dangling.
        if (arrow_) SDL_DestroyTexture(arrow_);
        if (frame_) SDL_DestroyTexture(frame_);
        SDL_DestroyRenderer(renderer_);
    }

    bool Start() {
        const CursorImage& image = ArrowCursor();
        arrow_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                   image.width, image.height);
        if (!arrow_) return false;
        SDL_UpdateTexture(arrow_, nullptr, image.argb.data(), image.width * 4);
        SDL_SetTextureBlendMode(arrow_, SDL_BLENDMODE_BLEND);
        return true;
    }

    void OutputSize(int& width, int& height) const override {
        if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
            SDL_GetWindowSize(window_, &width, &height);
    }

    bool Present(const WindowPicture& p) override {
        if (!Upload(p)) return false;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // Clearing the whole output blackens the bars around the picture; after a present the back
        // buffer's old contents cannot be relied on.
        SDL_RenderClear(renderer_);
        const SDL_Rect target{p.picture.x, p.picture.y, p.picture.width, p.picture.height};
        SDL_RenderCopy(renderer_, frame_, nullptr, &target);
        if (p.arrow) {
            const SDL_Rect arrow{p.arrow->x, p.arrow->y, p.arrow->width, p.arrow->height};
            // The clip keeps an arrow near the picture's edge off the bars. It stays set in the
            // renderer, so it is lifted again after the copy.
            SDL_RenderSetClipRect(renderer_, &target);
            SDL_RenderCopy(renderer_, arrow_, nullptr, &arrow);
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        SDL_RenderPresent(renderer_);
        return true;
    }

private:
    // The frame as a texture of its own size, made again when the screen mode changes it.
    bool Upload(const WindowPicture& p) {
        if (!frame_ || frameWidth_ != p.frame.width || frameHeight_ != p.frame.height) {
            if (frame_) SDL_DestroyTexture(frame_);
            frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, p.frame.width, p.frame.height);
            // frame_ is null here, so the next call tries to create the texture again.
            if (!frame_) return false;
            frameWidth_ = p.frame.width;
            frameHeight_ = p.frame.height;
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(frame_, nullptr, &pixels, &pitch) != 0) return false;
        // The rows are laid out by the pitch SDL returned, which may exceed width * 4.
        ConvertFrame(p.frame.indices, p.frame.width, p.frame.height, p.palette, pixels, pitch);
        SDL_UnlockTexture(frame_);
        return true;
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* frame_ = nullptr;
    SDL_Texture* arrow_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;
};

}  // namespace

std::unique_ptr<WindowScreen> OpenRendererScreen(SDL_Window* window, std::string& error) {
    // SDL reads this hint when a texture is created, so it has to come before Start and Upload
    // make theirs.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    // From here the screen owns the renderer, so a failed Start releases it on return, after the
    // error text has been read.
    auto screen = std::make_unique<RendererScreen>(window, renderer);
    if (!screen->Start()) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    return screen;
}

}  // namespace zrn
