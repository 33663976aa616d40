#pragma once

#include "exchange/KnownSteps.h"
#include "exchange/Selection.h"

#include <memory>

namespace vantor
{
/** The steps of one sequence as last published by the sequences watcher, held by one plugin
    instance so that a whole frame (step index, fade, echoes, opacities) reads one consistent list:
    the watcher may publish a new list at any moment, and a step count read twice could change
    between the two reads.

    refresh takes the steps as the watcher derived them (reduced to the slices that exist) through
    a shared pointer, when they were published again or another sequence is asked for, so an
    unchanged sequence costs one atomic load per frame and a changed one no more than a pointer. */
class StepsSnapshot
{
public:
    using Steps = KnownSteps::Steps;

    /** A snapshot of the steps in this form (by default each known slice once per step). */
    explicit StepsSnapshot (KnownSteps::Repeats form = KnownSteps::Repeats::once) : repeats (form) {}

    /** Makes the snapshot hold the steps of the selected sequence (none when there is no such
        sequence). True when it copied them again (what was derived from the old steps is then
        stale). */
    bool refresh (const Selection& sequence);

    const Steps& getSteps() const { return *steps; }
    int getNumSteps() const { return steps->size(); }

private:
    std::shared_ptr<const Steps> steps = std::make_shared<const Steps>();
    KnownSteps::Repeats repeats;
    Selection selection;
    juce::int64 stamp = -1;
};
} // namespace vantor
