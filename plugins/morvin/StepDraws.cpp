/*
 * For each step, builds its slices' index runs and finds the earliest step with an identical uid
 * list. Steps are bucketed by a hash of their uid list, so duplicates are found without comparing
 * every pair.
 */
#include "StepDraws.h"

namespace vantor
{
namespace
{
size_t hashOf (const juce::Array<juce::int64>& uids)
{
    // The hash is seeded with the size and multiplied before each uid is mixed in, so it depends
    // on the order of the uids, as the equality test does.
    size_t hash = static_cast<size_t> (uids.size());
    for (const auto uid : uids)
        hash = hash * 1000003u ^ std::hash<juce::int64>() (uid);
    return hash;
}
} // namespace

void StepDraws::appendRun (std::vector<Run>& runs, Run run)
{
    // Runs join only when the new one starts exactly where the last one ends: 0+6 and 6+3 become
    // 0+9, while 0+6 and 9+3 stay apart.
    if (! runs.empty() && runs.back().first + runs.back().count == run.first)
        runs.back().count += run.count;
    else
        runs.push_back (run);
}

void StepDraws::build (const Steps& steps, const std::unordered_map<juce::int64, Run>& rangeOfSlice)
{
    runs.assign (static_cast<size_t> (steps.size()), {});
    delaySteps.assign (static_cast<size_t> (steps.size()), 0);

    // Steps are compared only with earlier steps of the same hash, so equal steps are found
    // without comparing every pair.
    std::unordered_map<size_t, std::vector<int>> stepsOfHash;
    for (int i = 0; i < steps.size(); ++i)
    {
        const auto& uids = steps.getReference (i);
        auto& candidates = stepsOfHash[hashOf (uids)];
        delaySteps[static_cast<size_t> (i)] = i;
        for (const auto earlier : candidates)
        {
            // Different lists can share a hash, so the lists themselves are compared; candidates
            // are in step order, so the first match is the earliest such step.
            if (steps.getReference (earlier) == uids)
            {
                delaySteps[static_cast<size_t> (i)] = earlier;
                break;
            }
        }
        candidates.push_back (i);

        auto& stepRuns = runs[static_cast<size_t> (i)];
        for (const auto uid : uids)
        {
            const auto found = rangeOfSlice.find (uid);
            // A uid with an empty range adds no draw either.
            if (found == rangeOfSlice.end() || found->second.count == 0)
                continue;
            appendRun (stepRuns, found->second);
        }
    }
}
} // namespace vantor
