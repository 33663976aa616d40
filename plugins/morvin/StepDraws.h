#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vantor
{
/** What each step of a sequence draws from the mesh, worked out once per mesh and steps rather
    than every frame: the runs of indices of its slices in step order (slices lying next to each
    other in the index buffer join one run, so a step whose slices are meshed together is one
    draw call), and the step whose delay it takes: the first step with the same slices in the
    same order. */
class StepDraws
{
public:
    using Steps = juce::Array<juce::Array<juce::int64>>;

    struct Run
    {
        std::uint32_t first = 0, count = 0;
    };

    /** From the steps and each slice's index range (slices without one are skipped). */
    void build (const Steps& steps, const std::unordered_map<juce::int64, Run>& rangeOfSlice);

    /** Appends a run, joining it to the last one when it follows on in the index buffer. */
    static void appendRun (std::vector<Run>& runs, Run run);

    int getNumSteps() const { return static_cast<int> (runs.size()); }
    const std::vector<Run>& runsOf (int step) const { return runs[static_cast<size_t> (step)]; }
    int delayStepOf (int step) const { return delaySteps[static_cast<size_t> (step)]; }

private:
    std::vector<std::vector<Run>> runs;
    std::vector<int> delaySteps;
};
} // namespace vantor
