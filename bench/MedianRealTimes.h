#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

/** The console output as usual, and the median real time of each benchmark's repetitions kept
    by name ("function" or "function/argument"), for the ratios a benchmark program prints at its
    end. */
class MedianRealTimes : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && ! run.error_occurred)
                medians[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)]
                    = run.GetAdjustedRealTime();
    }

    /** The median of a benchmark, or nothing when it did not run. */
    std::optional<double> medianOf (const std::string& name) const
    {
        const auto found = medians.find (name);
        return found != medians.end() ? std::optional<double> (found->second) : std::nullopt;
    }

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
