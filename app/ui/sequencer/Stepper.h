#pragma once

#include "sequencer/StepperButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantor
{
class AppModel;

/** The row of numbered step buttons inside the sequencer. A click makes a step the active one;
    dragging from one step button to another copies the step there, and resting 500 ms on the
    target turns the drag into a multi copy that repeats the step at that distance around the
    whole sequence. While dragging, the stepper tells its owner where to draw the copy arcs. */
class Stepper : public juce::Component,
                public juce::Timer,
                private juce::Button::Listener
{
public:
    /** Reads the model through its owner's pointer, which is set when the owner registers with
        the model; the stepper must not be updated before that. */
    explicit Stepper (AppModel* const& ownerModel);
    ~Stepper() override;

    /** Rebuilds the buttons when the active sequence's step count changed, then lights the
        active step. */
    void update();

    /** The side of each square button; the owner sets it before sizing the stepper. */
    void setButtonSize (int size) { buttonSize = size; }
    int getButtonSize() const noexcept { return buttonSize; }

    int getNumButtons() const noexcept { return buttons.size(); }
    StepperButton* getButton (int index) const noexcept { return buttons[index]; }

    /** Drag feedback: the centre x of every button (stepper coordinates), source and target. */
    std::function<void (juce::Array<int> positions, int source, int target)> onCopyGuide;

    /** The drag switched to a multi copy. */
    std::function<void()> onMultiCopy;

    /** The drag feedback should disappear. */
    std::function<void()> onCopyEnd;

    void resized() override;

    /** The hold timer: the mouse rested on one target long enough for a multi copy. */
    void timerCallback() override;

private:
    void buttonClicked (juce::Button* button) override;
    void rebuildButtons (int count);
    void pressed (int index);
    void dragged (const juce::MouseEvent& e);
    void dragEnded();
    void endCopyFeedback();

    AppModel* const& model;
    juce::OwnedArray<StepperButton> buttons;
    int buttonSize = 40;
    int sourceStep = -1;
    int targetStep = -1;
    bool multi = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stepper)
};
} // namespace vantor
