// Ratio targets measured in one benchmark run.
//
// A benchmark binary registers its benchmarks as usual and lists the ratios it
// is held to; RunWithRatios runs everything once, then prints one line per
// target, "name ratio target", and answers non-zero when a target is missed.
// Times are CPU time per iteration (the median when a benchmark runs with
// repetitions), so a busy machine moves both sides alike.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct RatioTarget {
    std::string name;  // printed first, e.g. "prng_binding_vs_direct"
    // Benchmark names whose times are summed; "name:counter" takes a counter's value
    // instead (the median's when the benchmark runs with repetitions).
    std::vector<std::string> numerator;
    std::vector<std::string> denominator;  // likewise
    double limit = 1.0;
    bool at_most = true;             // true: ratio <= limit passes; false: ratio >= limit
    double numerator_scale = 1.0;    // multiplies the summed numerator time
    double denominator_scale = 1.0;  // multiplies the summed denominator time
    // false: the ratio is reported beside its limit, but no player waits on it, so
    // passing the limit does not fail the run ("over", not "MISSED").
    bool gated = true;
};

/// Runs every registered benchmark (honouring --benchmark_filter and the other
/// flags) and reports `targets`. A target whose benchmarks did not run is
/// reported as "missing" and counts as missed.
int RunWithRatios(int argc, char** argv, const std::vector<RatioTarget>& targets);

}  // namespace bench
