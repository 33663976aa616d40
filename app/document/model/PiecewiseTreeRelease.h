#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <vector>

namespace vantor
{
/** Frees trees taken out of the document on the message thread, a piece at a time: the screens
    of a setup of a hundred thousand slices take the message thread far longer to free than a
    turn of its loop may last. Freeing them on another thread would be safe only once every node
    had been shown to be reached from nowhere else, and that check alone costs about as much.

    A timer frees the children of the trees handed over, the last child first, for a few
    milliseconds at a time; a tree goes once it has no children left. A timer rather than a
    message posted again after each piece: JUCE may deliver every pending message in one go
    before it looks at input again. Destruction frees whatever is left. Message thread only. */
class PiecewiseTreeRelease : private juce::Timer
{
public:
    /** At most this long per timer callback, one callback every intervalMs. */
    static constexpr double budgetMs = 4.0;
    static constexpr int intervalMs = 10;

    PiecewiseTreeRelease() = default;
    ~PiecewiseTreeRelease() override;

    /** Takes a tree without a parent that nothing else holds; any other tree is only dropped
        (it lives on with its other holders). */
    void release (juce::ValueTree tree);

    /** Frees children for at most `budget` milliseconds; whether anything is left. */
    bool freeFor (double budget);

    /** Whether every tree handed over is freed. */
    bool isIdle() const noexcept { return waiting.empty(); }

private:
    void timerCallback() override;

    std::vector<juce::ValueTree> waiting;

    JUCE_DECLARE_NON_COPYABLE (PiecewiseTreeRelease)
};
} // namespace vantor
