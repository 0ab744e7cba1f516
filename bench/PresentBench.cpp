// SPDX-License-Identifier: MIT
// Presenting at 2x through the window surface, in a real window (a display
// is needed; tools/bench.sh gives it a virtual one): the CPU of one changed
// button presented beside presenting the whole window.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/StillBackend.h"
#include "bench/Summary.h"
#include "platform/Platform.h"
#include "platform/window/Presentation.h"
#include "platform/window/WindowScreen.h"

namespace {

using zrn::bench::StillBackend;

// A 1280x960 window showing a desktop with a few windows' worth of boxes.
struct PresentRig {
    PresentRig() : platform(std::make_unique<StillBackend>()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("Zarno present bench", 0, 0, 1280, 960, 0);
        std::string error;
        if (window) screen = zrn::OpenSurfaceScreen(window, error);
        if (!screen) return;
        platform.OpenGraphics();
        zrn::GraphicsScreen& g = platform.graphics;
        g.FillBox(0, 0, 639, 479, 9);
        for (int i = 0; i < 4; ++i) {
            g.FillBox(20 + 60 * i, 20 + 50 * i, 340 + 60 * i, 220 + 50 * i, 15);
            g.Outline(20 + 60 * i, 20 + 50 * i, 340 + 60 * i, 220 + 50 * i, 0);
        }
        Present();
    }
    ~PresentRig() {
        screen.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    void Present() { presentation.Present(platform, {}, *screen, 1280, 960); }

    zrn::Platform platform;
    zrn::Presentation presentation{zrn::ScaleMode::Integer, 8};
    SDL_Window* window = nullptr;
    std::unique_ptr<zrn::WindowScreen> screen;
};

PresentRig& Rig() {
    static PresentRig rig;
    return rig;
}

void PresentButton(benchmark::State& state) {
    PresentRig& rig = Rig();
    if (!rig.screen) {
        state.SkipWithError("no display for a window");
        return;
    }
    int colour = 0;
    for (auto _ : state) {
        // A button of 80x28 pressed and released: its face and bevel drawn again.
        zrn::GraphicsScreen& g = rig.platform.graphics;
        g.FillBox(200, 150, 279, 177, 7 + (colour++ & 1));
        g.Line(200, 150, 279, 150, 15);
        g.Line(200, 150, 200, 177, 15);
        rig.Present();
    }
}
BENCHMARK(PresentButton)->Unit(benchmark::kMillisecond);

void PresentWholeWindow(benchmark::State& state) {
    PresentRig& rig = Rig();
    if (!rig.screen) {
        state.SkipWithError("no display for a window");
        return;
    }
    for (auto _ : state) {
        rig.presentation.Invalidate();
        rig.Present();
    }
}
BENCHMARK(PresentWholeWindow)->Unit(benchmark::kMillisecond);

const zrn::bench::Registration registered([] {
    zrn::bench::RegisterMeasure(
        "present", [](const zrn::bench::Results& results) -> std::optional<zrn::bench::Measure> {
            const auto button = zrn::bench::Measured(results, "PresentButton cpu");
            const auto whole = zrn::bench::Measured(results, "PresentWholeWindow cpu");
            if (!button || !whole) return std::nullopt;
            zrn::bench::Measure m{"present at 2x (CPU of one changed button)", *button,
                                  "the whole window", *whole, std::nullopt};
            m.targetMilliseconds = 0.3;
            return m;
        });
});

}  // namespace
