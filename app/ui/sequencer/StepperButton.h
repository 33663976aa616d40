#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantor
{
/** One numbered step of the stepper. Step buttons share a radio group, so exactly one (the
    active step) is lit. A press that turns into a drag is reported to the owner instead of
    moving the button's own pressed state, so the owner can draw and carry out a copy. */
class StepperButton : public juce::Button
{
public:
    /** The step this button stands for; its text is the step's number (index + 1). */
    explicit StepperButton (int stepIndex);

    /** Marks the button as the target of the copy being dragged (its number shows). */
    void setCopyTarget (bool isTarget);
    bool isCopyTarget() const noexcept { return copyTarget; }

    int getIndex() const noexcept { return index; }

    std::function<void()> onMouseDown;
    std::function<void (const juce::MouseEvent&)> onDrag;
    std::function<void()> onDragEnd;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Colour faceColour (bool highlighted) const;
    bool isMajorStep() const noexcept { return index % 4 == 0; }

    int index;
    bool copyTarget = false;
    bool draggedSinceMouseDown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepperButton)
};
} // namespace vantor
