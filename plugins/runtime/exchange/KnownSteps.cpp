#include "exchange/KnownSteps.h"

#include <unordered_map>

namespace vantor
{
namespace
{
const std::shared_ptr<const KnownSteps::Steps> noSteps = std::make_shared<const KnownSteps::Steps>();
const juce::Array<juce::int64> noUids;
} // namespace

KnownSteps::KnownSteps (const juce::Array<SequenceRecord>& records, const std::unordered_set<juce::int64>& knownUids)
{
    sequences.reserve (static_cast<size_t> (records.size()));
    // The step each uid was last kept in, so a uid named twice in one step is kept once.
    std::unordered_map<juce::int64, int> lastStepOf;
    for (const auto& record : records)
    {
        lastStepOf.clear();
        auto steps = std::make_shared<Steps>();
        steps->resize (record.steps.size());
        Sequence sequence;
        for (int index = 0; index < record.steps.size(); ++index)
        {
            auto& kept = steps->getReference (index);
            for (const auto uid : record.steps.getReference (index))
            {
                if (knownUids.count (uid) == 0)
                    continue;
                const auto [seen, first] = lastStepOf.try_emplace (uid, index);
                if (first)
                    sequence.sliceUids.add (uid);
                else if (seen->second == index)
                    continue;
                seen->second = index;
                kept.add (uid);
            }
            kept.minimiseStorageOverheads();
        }
        sequence.steps = std::move (steps);
        sequences.push_back (std::move (sequence));
    }
}

std::shared_ptr<const KnownSteps::Steps> KnownSteps::stepsOf (int sequenceIndex) const
{
    return juce::isPositiveAndBelow (sequenceIndex, static_cast<int> (sequences.size())) ? sequences[static_cast<size_t> (sequenceIndex)].steps
                                                                                         : noSteps;
}

const juce::Array<juce::int64>& KnownSteps::sliceUidsOf (int sequenceIndex) const
{
    return juce::isPositiveAndBelow (sequenceIndex, static_cast<int> (sequences.size())) ? sequences[static_cast<size_t> (sequenceIndex)].sliceUids
                                                                                         : noUids;
}
} // namespace vantor
