#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vantor
{
/** The position in a sequence that triggers move: -1 before the first step, else a step index
    (which may lie outside a sequence that shrank until the next step forward brings it back).
    Every step reached lights its slices through the callback.

    Moving forward many steps at once (a held blast after a stalled frame) costs at most one pass
    over the sequence: lighting a step twice within one frame lights nothing more, so when the
    steps go round the whole sequence each step is lit once and the position jumps. */
class StepCursor
{
public:
    using Steps = juce::Array<juce::Array<juce::int64>>;
    using Light = std::function<void (const juce::Array<juce::int64>& uids)>;

    static constexpr int beforeFirst = -1;

    /** Steps forward `count` times (wrapping to step 0 after the last step, or from any position
        outside the sequence), lighting each step reached. An empty sequence ends at step 0 and
        lights nothing. */
    void advance (long long count, const Steps& steps, const Light& light);
    /** Steps back once (from before the first step, or step 0, to the last step) and lights it. */
    void retreat (const Steps& steps, const Light& light);
    void reset() { step = beforeFirst; }

    int getStep() const { return step; }

    /** How many steps a held blast owes with this much time accumulated: as many intervals as can
        be taken away while more than one interval is left (none for a non-positive interval). */
    static long long stepsDue (float accumulated, float interval);

private:
    void lightCurrent (const Steps& steps, const Light& light) const;

    int step = beforeFirst;
};
} // namespace vantor
