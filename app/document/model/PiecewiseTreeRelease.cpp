/*
 * Queues parentless trees that are held nowhere else and frees them piece by piece: each timer
 * tick runs freeFor for budgetMs. The timer starts with the first queued tree and stops once the
 * queue is empty.
 */
#include "model/PiecewiseTreeRelease.h"

namespace vantor
{
PiecewiseTreeRelease::~PiecewiseTreeRelease()
{
    stopTimer();
}

void PiecewiseTreeRelease::release (juce::ValueTree tree)
{
    // Only a tree no one else can see loses its children here.
    if (tree.getReferenceCount() != 1 || tree.getParent().isValid())
        return;

    waiting.push_back (std::move (tree));
    if (! isTimerRunning())
        startTimer (intervalMs);
}

bool PiecewiseTreeRelease::freeFor (double budget)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + budget;
    // The clock is read before each child is removed, so the last removal may run past the budget.
    while (! waiting.empty() && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        auto& tree = waiting.back();
        const int children = tree.getNumChildren();
        if (children == 0)
            waiting.pop_back();
        else
            tree.removeChild (children - 1, nullptr);
    }
    return ! waiting.empty();
}

void PiecewiseTreeRelease::timerCallback()
{
    if (! freeFor (budgetMs))
        stopTimer();
}
} // namespace vantor
