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

    Each turn it is given frees the children of the trees handed over, the last child first, for
    a few milliseconds; a tree goes once it has no children left. Destruction frees whatever is
    left. Message thread only. */
class PiecewiseTreeRelease : private juce::AsyncUpdater
{
public:
    /** At most this long per turn of the message loop. */
    static constexpr double budgetMs = 4.0;

    PiecewiseTreeRelease() = default;
    ~PiecewiseTreeRelease() override;

    /** Takes a tree without a parent that nothing else holds; any other tree is only dropped
        (it lives on with its other holders). */
    void release (juce::ValueTree tree);

    /** Frees children for at most `budget` milliseconds; whether anything is left. */
    bool freeFor (double budget);

private:
    void handleAsyncUpdate() override;

    std::vector<juce::ValueTree> waiting;

    JUCE_DECLARE_NON_COPYABLE (PiecewiseTreeRelease)
};
} // namespace vantor
