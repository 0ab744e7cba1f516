// Platform primitives beside plain memory operations of the same size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/Summary.h"
#include "platform/Graphics.h"

namespace {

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
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FullScreenMemset);

const zrn::bench::Registration registered([] {
    zrn::bench::RegisterRatio("full-screen fill", "FullScreenFill", "FullScreenMemset", "memset");
});

}  // namespace
