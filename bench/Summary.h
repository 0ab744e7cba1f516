// SPDX-License-Identifier: MIT
// Summary lines of `make bench`: each a measure beside its baseline from the same run.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace zrn::bench {

// Real time per iteration in milliseconds, by benchmark name, after the run;
// the CPU time of the benchmark's thread under the name with " cpu" added.
using Results = std::map<std::string, double>;

// One measure beside the plain operation it is compared with; the target,
// when there is one, is the largest ratio that meets it.
struct Measure {
    std::string label;
    double milliseconds = 0;
    std::string baselineLabel;
    double baselineMilliseconds = 0;
    std::optional<double> targetRatio;
    // A target on the time itself rather than on the ratio.
    std::optional<double> targetMilliseconds = std::nullopt;
};

// Prints "label: A ms vs baselineLabel B ms, ratio A/B (target at most T)",
// (or "at most T ms" for a target on the time) with "missed" after a target
// the measure exceeds; "label: not measured" when
// the function gives nothing.
void RegisterMeasure(const std::string& label,
                     std::function<std::optional<Measure>(const Results&)> measure);

// A measure of one benchmark beside another.
void RegisterRatio(const std::string& label, const std::string& benchmark,
                   const std::string& baseline, const std::string& baselineLabel,
                   std::optional<double> targetRatio = std::nullopt);

// A free-form summary line computed from the results (for extra figures).
void RegisterLine(std::function<std::string(const Results&)> line);

// The measure of a benchmark whatever options its name carries; nothing
// when it did not run.
std::optional<double> Measured(const Results& results, const std::string& benchmarkName);

// For static registration next to the benchmarks themselves.
struct Registration {
    explicit Registration(const std::function<void()>& doIt) { doIt(); }
};

}  // namespace zrn::bench
