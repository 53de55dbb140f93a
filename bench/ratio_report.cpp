/*
 * Runs the registered benchmarks once and turns their times into pass or fail ratios.
 * RunWithRatios hands a RecordingReporter to the library, which calls it as results arrive; the
 * reporter fills one map from name to value while still printing to the console. Only after the
 * run does Sum look up each target's names in that map, so a target's names must match the keys
 * the reporter builds, character for character.
 */
#include "bench/ratio_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>

namespace bench {
namespace {

// Keeps the console output and records each run's CPU time per iteration.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // A benchmark run with repetitions reports its median; otherwise its one run.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // A failed run leaves no entry, so a benchmark with no successful run makes its
            // targets print "missing".
            if (run.error_occurred) {
                continue;
            }
            // The adjusted time is in the benchmark's own unit; dividing by units per second lets
            // benchmarks with different units be summed. 250 in microseconds gives 250 / 1e6 =
            // 0.00025.
            const double seconds =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // Named by function and arguments only ("BM_NodePhase/1000"), whatever the
            // repetitions or timing options.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += "/" + run.run_name.args;
            }
            // Repetitions write the same key in turn until the median overwrites them; `medians`
            // then keeps a later single run from replacing it.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                Record(name, seconds, run);
                medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                       medians.count(name) == 0) {
                Record(name, seconds, run);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // By benchmark name, and each counter as "name:counter" (a benchmark that times
    // parts of its iterations itself reports them as counters).
    std::map<std::string, double> cpu_seconds;
    std::set<std::string> medians;

private:
    void Record(const std::string& name, double seconds, const Run& run) {
        cpu_seconds[name] = seconds;
        // Counter values are stored as they come, not converted to seconds.
        for (const auto& [counter, value] : run.counters)
            cpu_seconds[name + ":" + counter] = value.value;
    }
};

bool Sum(const std::map<std::string, double>& times, const std::vector<std::string>& names,
         double& total) {
    total = 0.0;
    for (const auto& name : names) {
        auto found = times.find(name);
        if (found == times.end()) {
            return false;
        }
        total += found->second;
    }
    // An empty list counts as not found, as a sum of nothing would give a meaningless ratio.
    return !names.empty();
}

}  // namespace

int RunWithRatios(int argc, char** argv, const std::vector<RatioTarget>& targets) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int missed = 0;
    std::printf("\n%-32s %10s %10s\n", "name", "ratio", "target");
    for (const auto& target : targets) {
        double top = 0.0;
        double bottom = 0.0;
        const char* sense = target.at_most ? "<=" : ">=";
        if (!Sum(reporter.cpu_seconds, target.numerator, top) ||
            !Sum(reporter.cpu_seconds, target.denominator, bottom) || bottom <= 0.0) {
            std::printf("%-32s %10s %7s%.2f\n", target.name.c_str(), "missing", sense,
                        target.limit);
            // Counted even when the target is not gated, so filtering out its benchmarks makes the
            // exit code 1.
            ++missed;
            continue;
        }
        // Sums of 3 and 2 with a numerator scale of 2 give 6 / 2 = 3.0, which misses an at-most
        // limit of 2.0.
        const double ratio = (top * target.numerator_scale) / (bottom * target.denominator_scale);
        const bool met = target.at_most ? ratio <= target.limit : ratio >= target.limit;
        std::printf("%-32s %10.3f %7s%.2f%s\n", target.name.c_str(), ratio, sense, target.limit,
                    met            ? ""
                    : target.gated ? "  MISSED"
                                   : "  over (reported only)");
        missed += met || !target.gated ? 0 : 1;
    }
    std::fflush(stdout);
    return missed == 0 ? 0 : 1;
}

}  // namespace bench
