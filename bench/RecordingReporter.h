#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace vantor
{
/** Console output as usual, and the CPU time of every run kept by name for the summary (CPU time
    rather than wall time, so that other work on the machine disturbs the ratios less). */
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    /** Without colour codes: the ratio lines printed after the runs must start their line. */
    RecordingReporter() : ConsoleReporter (OO_Tabular) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                microseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns (runs);
    }

    /** The CPU time of the run "<name>/<size>" in the benchmark's unit; 0 when it did not run. */
    double timeOf (const std::string& name, int size) const
    {
        const auto found = microseconds.find (name + "/" + std::to_string (size));
        return found != microseconds.end() ? found->second : 0.0;
    }

private:
    std::map<std::string, double> microseconds;
};
} // namespace vantor
