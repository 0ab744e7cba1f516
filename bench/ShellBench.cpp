// SPDX-License-Identifier: MIT
// The message box beside a plain fill of the same screen bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/Summary.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "state/State.h"
#include "ui/MessageBox.h"

namespace {

void MessageBoxShown(benchmark::State& state) {
    auto backend = std::make_unique<zrn::HeadlessBackend>();
    backend->endWhenInputRunsOut = false;
    zrn::Platform platform(std::move(backend));
    zrn::InstallPlatform(&platform);
    zrn::ResetShell();
    zrn::Shell().desktopColour = 9;
    platform.OpenGraphics();
    for (auto _ : state) {
        platform.keys.Push("x");  // dismissed at once: the drawing and the repaint are measured
        zrn::MessageBox("The Zarno GUI v. 0.9.4", "By the Zarno developers", -1);
        benchmark::DoNotOptimize(platform.graphics.Pixels());
    }
    zrn::InstallPlatform(nullptr);
}
BENCHMARK(MessageBoxShown);

// A message box writes the whole screen twice (its own fill, then the repaint's).
void TwoScreenMemsets(benchmark::State& state) {
    std::vector<uint8_t> bytes(640 * 480);
    for (auto _ : state) {
        std::memset(bytes.data(), 9, bytes.size());
        benchmark::ClobberMemory();
        std::memset(bytes.data(), 7, bytes.size());
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TwoScreenMemsets);

const zrn::bench::Registration registered([] {
    zrn::bench::RegisterRatio("message box", "MessageBoxShown", "TwoScreenMemsets",
                              "two full-screen memsets");
});

}  // namespace
