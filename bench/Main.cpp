// SPDX-License-Identifier: MIT
// The benchmark program: runs every benchmark, then prints the summary lines
// (and, with --summary-table=FILE, writes them as a Markdown table).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Summary.h"

namespace zrn::bench {

namespace {

// One summary line: either a measure (and a table row) or free text.
struct Entry {
    // Names the entry only when its measure yields nothing; a measured row prints the label inside
    // the Measure instead.
    std::string label;
    // An entry has either measure or line set. Test line first: a free-text entry leaves measure
    // empty, and calling an empty std::function throws.
    std::function<std::optional<Measure>(const Results&)> measure;
    std::function<std::string(const Results&)> line;
};

// Built on the first call, so a registration made from another file's static object finds a
// constructed list whatever the order of static initialisation.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    explicit CollectingReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregates such as a mean, and runs without iterations, store nothing, so a summary
            // that needs them reads "not measured".
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            // The multipliers are units per second: for nanoseconds 1e3 / 1e9 = 1e-6, which turns
            // 2,500,000 ns into 2.5 ms.
            const double toMilliseconds =
                benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                benchmark::GetTimeUnitMultiplier(run.time_unit);
            // Repetitions share one name, so the last one overwrites those before it.
            results[run.benchmark_name()] = run.GetAdjustedRealTime() * toMilliseconds;
            // The " cpu" suffix is the key convention that Measured takes apart again; change both
            // together.
            results[run.benchmark_name() + " cpu"] = run.GetAdjustedCPUTime() * toMilliseconds;
        }
    }
    Results results;
};

// A baseline of zero or less gives 0 rather than a division by zero.
double Ratio(const Measure& m) {
    return m.baselineMilliseconds > 0 ? m.milliseconds / m.baselineMilliseconds : 0.0;
}

// Exceeding either target is enough, and meeting one exactly is no miss. The unrounded ratio is
// compared, so 2.004 against 2.0 is missed although it prints as 2.00.
bool Missed(const Measure& m) {
    return (m.targetRatio && Ratio(m) > *m.targetRatio) ||
           (m.targetMilliseconds && m.milliseconds > *m.targetMilliseconds);
}

// A time with three significant digits, never in exponent form.
std::string Figure(double value) {
    // 12.3 has a floored logarithm of 1 and gets 1 decimal; 0.0345 has -2 and gets 4. The clamp
    // keeps 1234 at 0 decimals and stops tiny values at 6. Zero and negative values have no
    // logarithm and take 3.
    const int decimals =
        value > 0 ? std::clamp(2 - static_cast<int>(std::floor(std::log10(value))), 0, 6) : 3;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string RatioFigure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// With both targets set only the ratio is shown, though Missed checks both. Empty means no target.
std::string TargetText(const Measure& m) {
    if (m.targetRatio) return "at most " + RatioFigure(*m.targetRatio);
    if (m.targetMilliseconds) return "at most " + Figure(*m.targetMilliseconds) + " ms";
    return {};
}

std::string SummaryLine(const Entry& entry, const Results& results) {
    if (entry.line) return entry.line(results);
    const auto m = entry.measure(results);
    if (!m) return entry.label + ": not measured";
    std::string line = m->label + ": " + Figure(m->milliseconds) + " ms vs " + m->baselineLabel +
                       " " + Figure(m->baselineMilliseconds) + " ms, ratio " +
                       RatioFigure(Ratio(*m));
    if (const std::string target = TargetText(*m); !target.empty())
        line += " (target " + target + ")";
    if (Missed(*m)) line += " missed";
    return line;
}

bool WriteTable(const char* path, const Results& results) {
    std::FILE* out = std::fopen(path, "w");
    if (!out) return false;
    std::fprintf(out, "| measure | time | beside | ratio | target |\n|---|---|---|---|---|\n");
    for (const Entry& entry : Entries()) {
        // Free text would break up the table's rows, so it waits for the second loop.
        if (entry.line) continue;
        const auto m = entry.measure(results);
        if (!m) {
            std::fprintf(out, "| %s | not measured | | | |\n", entry.label.c_str());
            continue;
        }
        std::string target = TargetText(*m);
        // Missed needs a target, so this never appends to an empty cell.
        if (Missed(*m)) target += ", missed";
        std::fprintf(out, "| %s | %s ms | %s %s ms | %s | %s |\n", m->label.c_str(),
                     Figure(m->milliseconds).c_str(), m->baselineLabel.c_str(),
                     Figure(m->baselineMilliseconds).c_str(), RatioFigure(Ratio(*m)).c_str(),
                     target.c_str());
    }
    for (const Entry& entry : Entries())
        if (entry.line) std::fprintf(out, "\n%s\n", entry.line(results).c_str());
    // Buffered rows may reach the file only on closing, so a full disk can show up here.
    return std::fclose(out) == 0;
}

}  // namespace

// The function is kept and called after the benchmarks have run, once for the printed summary and
// again for the table, so it must bear repeated calls.
void RegisterMeasure(const std::string& label,
                     std::function<std::optional<Measure>(const Results&)> measure) {
    Entries().push_back(Entry{label, std::move(measure), {}});
}

void RegisterRatio(const std::string& label, const std::string& benchmarkName,
                   const std::string& baseline, const std::string& baselineLabel,
                   std::optional<double> targetRatio) {
    // Captures by copy, because the caller's strings may be gone when main asks for the summary.
    RegisterMeasure(label, [=](const Results& results) -> std::optional<Measure> {
        const auto a = Measured(results, benchmarkName), b = Measured(results, baseline);
        if (!a || !b) return std::nullopt;
        return Measure{label, *a, baselineLabel, *b, targetRatio};
    });
}

void RegisterLine(std::function<std::string(const Results&)> line) {
    Entries().push_back(Entry{{}, {}, std::move(line)});
}

// Finds a time by the benchmark's plain name, even when the library has appended options:
// "HeadlessStart" matches "HeadlessStart/iterations:400/manual_time". A request ending in " cpu"
// has the suffix cut off and looks only at CPU entries. The first match in the container's order
// wins.
std::optional<double> Measured(const Results& results, const std::string& benchmarkName) {
    const std::string cpu = " cpu";
    const bool wantCpu =
        benchmarkName.size() > cpu.size() &&
        benchmarkName.compare(benchmarkName.size() - cpu.size(), cpu.size(), cpu) == 0;
    const std::string base =
        wantCpu ? benchmarkName.substr(0, benchmarkName.size() - cpu.size()) : benchmarkName;
    for (const auto& [name, milliseconds] : results) {
        const bool isCpu = name.size() > cpu.size() &&
                           name.compare(name.size() - cpu.size(), cpu.size(), cpu) == 0;
        // Without this, a wall-time request could return the CPU entry of a name with options.
        if (isCpu != wantCpu) continue;
        const std::string runName = isCpu ? name.substr(0, name.size() - cpu.size()) : name;
        // The slash keeps a name from matching a longer one that merely begins with it.
        if (runName == base || runName.rfind(base + "/", 0) == 0) return milliseconds;
    }
    return std::nullopt;
}

}  // namespace zrn::bench

int main(int argc, char** argv) {
    // Our own option, taken out before the library sees the command line.
    const char* tableFile = nullptr;
    std::vector<char*> arguments;
    constexpr const char* kTableOption = "--summary-table=";
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], kTableOption, std::strlen(kTableOption)) == 0)
            tableFile = argv[i] + std::strlen(kTableOption);
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    // Removes the flags it recognises and lowers count; tableFile stays valid because it points
    // into argv itself.
    benchmark::Initialize(&count, arguments.data());
    // Colour codes only for a terminal: a log or a pipe gets plain text.
    const char* term = std::getenv("TERM");
    const bool colour = isatty(STDOUT_FILENO) && term && std::strcmp(term, "dumb") != 0;
    zrn::bench::CollectingReporter reporter(colour ? benchmark::ConsoleReporter::OO_Defaults
                                                   : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    for (const auto& entry : zrn::bench::Entries())
        std::printf("%s\n", zrn::bench::SummaryLine(entry, reporter.results).c_str());
    // The summary is already printed by now. Only a failed table write gives status 1 here; a
    // missed target does not.
    if (tableFile && !zrn::bench::WriteTable(tableFile, reporter.results)) {
        std::fprintf(stderr, "cannot write %s\n", tableFile);
        return 1;
    }
    return 0;
}
