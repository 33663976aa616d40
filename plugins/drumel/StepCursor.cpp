#include "StepCursor.h"

#include <cmath>

namespace vantor
{
void StepCursor::lightCurrent (const Steps& steps, const Light& light) const
{
    if (juce::isPositiveAndBelow (step, steps.size()))
        light (steps.getReference (step));
}

void StepCursor::advance (long long count, const Steps& steps, const Light& light)
{
    if (count <= 0)
        return;

    const int n = steps.size();
    step = step + 1 > n - 1 ? 0 : step + 1;
    lightCurrent (steps, light);
    if (--count == 0 || n == 0)
        return;

    if (count >= n)
    {
        for (const auto& uids : steps)
            light (uids);
        step = static_cast<int> ((step + count) % n);
        return;
    }
    for (; count > 0; --count)
    {
        step = (step + 1) % n;
        lightCurrent (steps, light);
    }
}

void StepCursor::retreat (const Steps& steps, const Light& light)
{
    if (--step < 0)
        step = steps.size() - 1;
    lightCurrent (steps, light);
}

long long StepCursor::stepsDue (float accumulated, float interval)
{
    if (! (accumulated > interval) || ! (interval > 0.0f))
        return 0;
    // The count of the loop "while more than one interval is left, take one away", without the
    // loop: a second's stall at the fastest interval is a thousand steps, not a thousand turns.
    return static_cast<long long> (std::ceil (static_cast<double> (accumulated) / interval)) - 1;
}
} // namespace vantor
