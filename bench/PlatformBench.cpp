// SPDX-License-Identifier: MIT
// Platform primitives beside plain memory operations of the same size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/Summary.h"
#include "platform/Graphics.h"
#include "platform/picture/FrameConvert.h"

namespace {

// The mask cycles the colour through 0 to 15, so successive fills write different values, as the
// memset below does.
void FullScreenFill(benchmark::State& state) {
    zrn::GraphicsScreen screen;
    int colour = 0;
    for (auto _ : state) {
        screen.FillBox(0, 0, 639, 479, colour++ & 15);
        benchmark::DoNotOptimize(screen.Pixels());
    }
}
BENCHMARK(FullScreenFill);

void FullScreenMemset(benchmark::State& state) {
    std::vector<uint8_t> bytes(640 * 480);
    int colour = 0;
    for (auto _ : state) {
        std::memset(bytes.data(), colour++ & 15, bytes.size());
        benchmark::DoNotOptimize(bytes.data());
        // Makes the compiler assume the bytes are read, so it cannot drop the stores.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FullScreenMemset);

// A whole frame from palette indices to the window's 32-bit texture pixels...
void FrameConversion(benchmark::State& state) {
    zrn::GraphicsScreen screen;
    // Row y takes colour y & 15, so row 17 uses colour 1 and the source is not one flat colour.
    for (int y = 0; y < 480; ++y) screen.Line(0, y, 639, y, y & 15, 0xF0F0);
    // Converted once outside the loop; only the per-pixel work is timed.
    const zrn::ArgbPalette palette = zrn::ToArgb(screen.Palette());
    std::vector<uint32_t> texture(640 * 480);
    for (auto _ : state) {
        // The last argument is the row length in bytes: 640 pixels of 4 bytes, 2560, with no
        // padding.
        zrn::ConvertFrame(screen.Pixels(), 640, 480, palette, texture.data(), 640 * 4);
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FrameConversion);

// ...beside a plain copy of as many output bytes.
void FrameMemcpy(benchmark::State& state) {
    // Both buffers hold 307,200 pixels, so each copy moves 1,228,800 bytes, the size of the
    // conversion's output.
    std::vector<uint32_t> from(640 * 480, 0xFF5555FFu), to(640 * 480);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FrameMemcpy);

const zrn::bench::Registration registered([] {
    zrn::bench::RegisterRatio("full-screen fill", "FullScreenFill", "FullScreenMemset", "memset");
    // At most twice the copy's time: 0.30 ms beside 0.10 ms gives a ratio of 3.00 and is marked
    // missed.
    zrn::bench::RegisterRatio("frame conversion", "FrameConversion", "FrameMemcpy", "memcpy", 2.0);
});

}  // namespace
