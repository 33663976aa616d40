#include "exchange/KnownSteps.h"

namespace vantor
{
namespace
{
const std::shared_ptr<const KnownSteps::Steps> noSteps = std::make_shared<const KnownSteps::Steps>();
const juce::Array<juce::int64> noUids;

/** The steps reduced to the known slices, each as often as its step names it. */
std::shared_ptr<const KnownSteps::Steps> keepingRepeats (const KnownSteps::Steps& recordSteps, const UidIndex& knownUids)
{
    auto steps = std::make_shared<KnownSteps::Steps>();
    steps->resize (recordSteps.size());
    for (int index = 0; index < recordSteps.size(); ++index)
    {
        auto& kept = steps->getReference (index);
        for (const auto uid : recordSteps.getReference (index))
            if (knownUids.positionOf (uid) >= 0)
                kept.add (uid);
        kept.minimiseStorageOverheads();
    }
    return steps;
}
} // namespace

KnownSteps::KnownSteps (const juce::Array<SequenceRecord>& records, const UidIndex& knownUids)
{
    sequences.reserve (static_cast<size_t> (records.size()));
    // Where each known uid was last kept (sequence, step), so a uid named twice in one step is
    // kept once; by the uid's position, so it is never cleared between sequences.
    std::vector<std::pair<int, int>> lastKept (static_cast<size_t> (knownUids.size()), { -1, -1 });
    for (int ordinal = 0; ordinal < records.size(); ++ordinal)
    {
        const auto& record = records.getReference (ordinal);
        auto steps = std::make_shared<Steps>();
        steps->resize (record.steps.size());
        Sequence sequence;
        sequence.uid = record.uid;
        bool repeated = false;
        for (int index = 0; index < record.steps.size(); ++index)
        {
            auto& kept = steps->getReference (index);
            for (const auto uid : record.steps.getReference (index))
            {
                const int position = knownUids.positionOf (uid);
                if (position < 0)
                    continue;
                auto& last = lastKept[static_cast<size_t> (position)];
                if (last.first != ordinal)
                    sequence.sliceUids.add (uid);
                else if (last.second == index)
                {
                    repeated = true;
                    continue;
                }
                last = { ordinal, index };
                kept.add (uid);
            }
            kept.minimiseStorageOverheads();
        }
        sequence.steps = std::move (steps);
        // Repeats are rare (the program names a slice once per step): only a sequence that has
        // them walks its steps again for the second form.
        sequence.stepsWithRepeats = repeated ? keepingRepeats (record.steps, knownUids) : sequence.steps;
        sequences.push_back (std::move (sequence));
    }
}

int KnownSteps::indexOf (const Selection& sequence) const
{
    return sequence.positionIn (static_cast<int> (sequences.size()), [this] (int index) { return sequences[static_cast<size_t> (index)].uid; });
}

std::shared_ptr<const KnownSteps::Steps> KnownSteps::stepsOf (int sequenceIndex, Repeats repeats) const
{
    if (! juce::isPositiveAndBelow (sequenceIndex, static_cast<int> (sequences.size())))
        return noSteps;
    const auto& sequence = sequences[static_cast<size_t> (sequenceIndex)];
    return repeats == Repeats::kept ? sequence.stepsWithRepeats : sequence.steps;
}

const juce::Array<juce::int64>& KnownSteps::sliceUidsOf (int sequenceIndex) const
{
    return juce::isPositiveAndBelow (sequenceIndex, static_cast<int> (sequences.size())) ? sequences[static_cast<size_t> (sequenceIndex)].sliceUids
                                                                                         : noUids;
}
} // namespace vantor
