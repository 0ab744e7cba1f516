// SPDX-License-Identifier: MIT
// The floor for the window benchmarks: a bare SDL window of the size given,
// opened as the shell opens its own (no GL, the window surface), filled with
// one colour and shown, then idle in SDL_WaitEvent until it is closed.
// Usage: zrn_bare_window WIDTH HEIGHT RRGGBB
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zrn_bare_window WIDTH HEIGHT RRGGBB\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    const auto colour = static_cast<Uint32>(std::strtoul(argv[3], nullptr, 16));
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zrn_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Zarno bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "zrn_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(
        surface, nullptr,
        SDL_MapRGB(surface->format, (colour >> 16) & 255, (colour >> 8) & 255, colour & 255));
    SDL_UpdateWindowSurface(window);
    for (SDL_Event event; SDL_WaitEvent(&event);) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
