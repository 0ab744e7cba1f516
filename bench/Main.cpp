// The benchmark program: runs every benchmark, then prints the summary lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/Summary.h"

namespace zrn::bench {

namespace {

std::vector<std::function<std::string(const Results&)>>& Lines() {
    static std::vector<std::function<std::string(const Results&)>> lines;
    return lines;
}

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            results[run.benchmark_name()] =
                run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    Results results;
};

}  // namespace

void RegisterRatio(const std::string& label, const std::string& benchmarkName,
                   const std::string& baseline, const std::string& baselineLabel) {
    Lines().push_back([=](const Results& results) -> std::string {
        auto a = results.find(benchmarkName), b = results.find(baseline);
        if (a == results.end() || b == results.end()) return label + ": not measured";
        char text[256];
        std::snprintf(text, sizeof text, "%s: %.3f ms vs %s %.3f ms, ratio %.2f", label.c_str(),
                      a->second, baselineLabel.c_str(), b->second,
                      b->second > 0 ? a->second / b->second : 0.0);
        return text;
    });
}

void RegisterLine(std::function<std::string(const Results&)> line) { Lines().push_back(std::move(line)); }

}  // namespace zrn::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zrn::bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    for (const auto& line : zrn::bench::Lines()) std::printf("%s\n", line(reporter.results).c_str());
    return 0;
}
