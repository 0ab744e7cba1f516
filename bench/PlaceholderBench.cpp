// SPDX-License-Identifier: MIT
// Statement lines of two megabytes made of nothing but replacements ("''"
// pairs, %time%), prepared by ParseStatement, beside a line of the same
// length with nothing to replace.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/StillBackend.h"
#include "bench/Summary.h"
#include "platform/Platform.h"
#include "script/Interpreter.h"
#include "script/Parse.h"

namespace {

constexpr size_t kLineBytes = 2 * 1024 * 1024;

using zrn::bench::StillBackend;

// Adds whole pieces, so the line may pass kLineBytes slightly: after the 25-byte prefix, "%time%"
// ends 5 bytes over and "''" 1 byte over. The piece must not be empty, or the loop would never
// end.
std::string Repeated(const std::string& piece) {
    std::string line = "GUI.SETCONTROL 1, LABEL, ";
    while (line.size() < kLineBytes) line += piece;
    return line;
}

// The line is built before the loop, so the timing covers ParseStatement and ShellPlaceholders but
// not the building.
void ParseLine(benchmark::State& state, const std::string& piece) {
    zrn::Platform platform(std::make_unique<StillBackend>());
    zrn::InstallPlatform(&platform);
    const std::string line = Repeated(piece);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            zrn::ParseStatement(line, zrn::ShellPlaceholders()).args[3].size());
    // The platform is a local object; leaving it installed would keep a dangling pointer after the
    // return.
    zrn::InstallPlatform(nullptr);
}

void ParseQuotePairs(benchmark::State& state) { ParseLine(state, "''"); }
BENCHMARK(ParseQuotePairs)->Unit(benchmark::kMillisecond);
void ParseTimePlaceholders(benchmark::State& state) { ParseLine(state, "%time%"); }
BENCHMARK(ParseTimePlaceholders)->Unit(benchmark::kMillisecond);
void ParsePlainLine(benchmark::State& state) { ParseLine(state, "x"); }
BENCHMARK(ParsePlainLine)->Unit(benchmark::kMillisecond);

// Both ratios share the plain line as baseline, so a filter that leaves out ParsePlainLine makes
// both "not measured". The names are matched as strings and must follow any renaming of the
// functions above.
const zrn::bench::Registration registered([] {
    zrn::bench::RegisterRatio("2 MB line of '' pairs", "ParseQuotePairs", "ParsePlainLine",
                              "plain 2 MB line", 15.0);
    zrn::bench::RegisterRatio("2 MB line of %time%", "ParseTimePlaceholders", "ParsePlainLine",
                              "plain 2 MB line", 15.0);
});

}  // namespace
