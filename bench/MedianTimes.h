#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantor
{
/** The console output as usual, and the median time of each benchmark's repetitions kept by
    name ("function" or "function/argument"), for the ratios a benchmark program prints at its
    end: real time for benchmarks that measure it (UseRealTime, or UseManualTime, whose times
    are reported as real time), CPU time for the others. */
class MedianTimes : public benchmark::ConsoleReporter
{
public:
    /** Without colour codes: the ratio lines printed after the runs must start their line. */
    MedianTimes() : ConsoleReporter (OO_Tabular) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && ! run.error_occurred)
                medians[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)]
                    = run.run_name.time_type == "real_time" || run.run_name.time_type == "manual_time" ? run.GetAdjustedRealTime()
                                                                                                   : run.GetAdjustedCPUTime();
    }

    /** The median of a benchmark, or nothing when it did not run. */
    std::optional<double> medianOf (const std::string& name) const
    {
        const auto found = medians.find (name);
        return found != medians.end() ? std::optional<double> (found->second) : std::nullopt;
    }

    /** The median of a benchmark, or 0 when it did not run. */
    double timeOf (const std::string& name) const { return medianOf (name).value_or (0.0); }

private:
    std::map<std::string, double> medians;
};

/** benchmark::Initialize with the repetitions interleaved, so that a change in the machine's
    load falls on every benchmark of the run alike. */
inline void initialiseInterleaved (int argc, char** argv)
{
    std::vector<char*> arguments (argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert (arguments.begin() + 1, interleave);
    auto count = static_cast<int> (arguments.size());
    benchmark::Initialize (&count, arguments.data());
}

/** The line "ratio <name> <measured / baseline> <= <target>" that ends a benchmark program,
    "n/a" in place of the ratio when either time is missing. */
inline void printRatio (const std::string& name, std::optional<double> measured, std::optional<double> baseline, double target)
{
    if (measured && baseline && *baseline > 0.0)
        std::printf ("ratio %s %.2f <= %.2f\n", name.c_str(), *measured / *baseline, target);
    else
        std::printf ("ratio %s n/a <= %.2f\n", name.c_str(), target);
}
} // namespace vantor
