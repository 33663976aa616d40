#pragma once

#include "exchange/SequenceRecord.h"
#include "exchange/Selection.h"
#include "exchange/UidIndex.h"

#include <memory>
#include <vector>

namespace vantor
{
/** What a frame reads of the sequences, worked out once per change of the sequences or the
    slices on the watcher thread that saw the change: each sequence's steps reduced to the slices
    that exist, each slice once per step, and each sequence's slices in order of first appearance.

    The program writes steps that name only slices of the setup; a step of ids the slices do not
    hold (or of one id many times) would otherwise be walked by every frame of the host. Immutable
    once made, so frames share it and its step lists without copying or locking. */
class KnownSteps
{
public:
    using Steps = juce::Array<juce::Array<juce::int64>>;

    /** Which steps a reader wants: each known slice once per step, or each as often as the step
        names it (in the step's order). */
    enum class Repeats
    {
        once,
        kept
    };

    KnownSteps() = default;
    KnownSteps (const juce::Array<SequenceRecord>& sequences, const UidIndex& knownUids);

    /** The index of the selected sequence in the sequences these steps were derived from. */
    int indexOf (const Selection& sequence) const;

    /** The steps of the sequence at this index; none out of range. Never null. A sequence none
        of whose steps names a known slice twice shares one list for both forms. */
    std::shared_ptr<const Steps> stepsOf (int sequenceIndex, Repeats repeats = Repeats::once) const;
    /** The slices of the sequence at this index: each step in order, each uid in order, first
        appearance only; none out of range. */
    const juce::Array<juce::int64>& sliceUidsOf (int sequenceIndex) const;

private:
    struct Sequence
    {
        std::shared_ptr<const Steps> steps, stepsWithRepeats;
        juce::Array<juce::int64> sliceUids;
        juce::int64 uid = 0;
    };

    std::vector<Sequence> sequences;
};
} // namespace vantor
