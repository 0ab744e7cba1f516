// Summary lines of `make bench`: each a measure beside its baseline from the same run.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace zrn::bench {

// Real time per iteration in milliseconds, by benchmark name, after the run.
using Results = std::map<std::string, double>;

// Prints "label: A ms vs baselineLabel B ms, ratio A/B".
void RegisterRatio(const std::string& label, const std::string& benchmark,
                   const std::string& baseline, const std::string& baselineLabel);
// A free-form summary line computed from the results (for extra figures).
void RegisterLine(std::function<std::string(const Results&)> line);

// For static registration next to the benchmarks themselves.
struct Registration {
    explicit Registration(const std::function<void()>& doIt) { doIt(); }
};

}  // namespace zrn::bench
