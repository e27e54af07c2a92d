// SPDX-License-Identifier: MIT
#include "bench/ratio_report.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <optional>

namespace {

// The console reporter, noting each benchmark's time per iteration in seconds.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Each batch of runs is recorded first and then handed to the base class, so the console
    // output stays the usual one.
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            // Mean, deviation and other aggregates must be dropped, because the key below leaves
            // out the aggregate's name and they would overwrite the median.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            std::string key = run.run_name.function_name;
            if (!run.run_name.args.empty())
                key += "/" + run.run_name.args;
            // The multiplier is the number of units in a second: 361 us is 361 / 1e6 = 0.000361 s.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // A median, once there, stands for the repetitions.
            if (median || !medians_.count(key)) {
                // Until a median arrives, a later repetition overwrites the one before it.
                seconds_[key] = seconds;
                // Counters share the map with times, so Sum can look up either, but they keep
                // their own unit.
                for (const auto& [name, counter] : run.counters)
                    seconds_[key + "#" + name] = counter.value;
            }
            if (median)
                medians_[key] = true;
        }
        ConsoleReporter::ReportRuns(reports);
    }

    // One unknown name voids the whole sum, so a filtered-out benchmark never yields a partial
    // figure. An empty list gives 0, which lets a ratio without Shared pass.
    std::optional<double> Sum(const std::vector<std::string>& names) const
    {
        double sum = 0;
        for (const std::string& name : names) {
            const auto found = seconds_.find(name);
            if (found == seconds_.end())
                return std::nullopt;
            sum += found->second;
        }
        return sum;
    }

private:
    std::map<std::string, double> seconds_;
    // Only the presence of a key counts; the value is never read.
    std::map<std::string, bool> medians_;
};

// 4.2 ns, 361 us, 21.4 ms
std::string Duration(double seconds)
{
    char text[32];
    if (seconds < 1e-6)
        std::snprintf(text, sizeof text, "%.3g ns", seconds * 1e9);
    else if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.3g us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    return text;
}

std::string Amount(double value, const char* unit)
{
    // Without a unit the value is taken as seconds and scaled.
    if (!unit)
        return Duration(value);
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %s", value, unit);
    return text;
}

std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " + ") + name;
    return text;
}

}  // namespace

int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    // Initialize takes the flags it knows out of argv, so what is left over can be reported as
    // unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool printedHeader = false;
    for (const Ratio& ratio : ratios) {
        const auto top = reporter.Sum(ratio.Numerator);
        const auto bottom = reporter.Sum(ratio.Denominator);
        const auto minus = reporter.Sum(ratio.Shared);
        // A ratio with a part that did not run is skipped silently, as is one whose denominator
        // would not divide.
        if (!top || !bottom || !minus || *bottom <= 0)
            continue;
        if (!printedHeader) {
            std::printf("\nRatios, each against a floor measured in this run:\n");
            printedHeader = true;
        }
        const double value = *top / *bottom;
        std::printf("%-44s %8.2fx  (%s over %s)", ratio.Label.c_str(), value,
                    Amount(*top, ratio.Unit).c_str(), Amount(*bottom, ratio.Unit).c_str());
        if (ratio.MaxRatio > 0 || ratio.MaxMilliseconds > 0) {
            // A bound of 0 counts as met. With 0.0214 s over 0.0107 s, a MaxRatio of 2.5 is met
            // (2.0), but a MaxMilliseconds of 20 is not (21.4).
            const bool met = (ratio.MaxRatio <= 0 || value <= ratio.MaxRatio)
                && (ratio.MaxMilliseconds <= 0 || *top * 1e3 < ratio.MaxMilliseconds);
            std::printf("  target");
            if (ratio.MaxRatio > 0)
                std::printf(" <= %.2gx", ratio.MaxRatio);
            if (ratio.MaxMilliseconds > 0)
                std::printf(" and < %.3g ms", ratio.MaxMilliseconds);
            std::printf(": %s", met ? "met" : "MISSED");
        }
        std::printf("\n");
        // The remaining denominator must be positive. For 30 ms over 20 ms with 10 ms shared,
        // 1.50x becomes 20 / 10 = 2.00x.
        if (!ratio.Shared.empty() && *bottom > *minus) {
            const double less = (*top - *minus) / (*bottom - *minus);
            std::printf("%-44s %8.2fx  (both sides less %s)\n", "", less,
                        Join(ratio.Shared).c_str());
        }
    }
    // A missed target is only printed; the exit status stays 0.
    return 0;
}
