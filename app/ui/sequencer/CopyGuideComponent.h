#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The arcs that show where a step will be copied while the user drags between step buttons:
    one arc to the target, or for a multi copy one arc to every step the copy repeats onto,
    fading with distance when there are many. It lies over the step row and reaches above the
    sequencer; it never takes mouse clicks. */
class CopyGuideComponent : public juce::Component
{
public:
    CopyGuideComponent();

    /** Shows one arc from step `from` to step `to`; `positions` holds the x of every step
        button's centre in this component's coordinates. Leaves multi-copy mode. */
    void show (const juce::Array<int>& positions, int from, int to);

    /** Switches to the arcs of a multi copy. */
    void setMulti (bool isMulti);
    bool isMulti() const noexcept { return multi; }

    /** The steps a multi copy from `from` at distance |to - from| repeats onto, nearest first
        (ties by step), for a sequence of `numSteps` steps; empty for a distance of 0. */
    static juce::Array<int> multiCopyTargets (int from, int to, int numSteps);

    void paint (juce::Graphics& g) override;
    void resized() override {}

private:
    void drawArc (juce::Graphics& g, int fromStep, int toStep) const;

    juce::Array<int> positions;
    int from = 0;
    int to = 0;
    bool multi = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CopyGuideComponent)
};
} // namespace vantor
