#pragma once

#include "model/UpdateableComponent.h"
#include "sequencer/CopyGuideComponent.h"
#include "sequencer/NoKeyViewport.h"
#include "sequencer/Stepper.h"
#include "widgets/FlatTextEditor.h"
#include "widgets/SvgButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vantor
{
/** The translucent bar over the bottom of the canvas that shows and edits the active sequence:
    previous and next sequence (Alt on next adds one), the sequence's number and name, its step
    count with plus and minus, the two fills, clear, and the row of step buttons. Its play button
    previews the sequence by moving the active step on every 250 ms, so the canvas steps along.

    While the user drags between step buttons, the copy arcs are drawn by a guide that lies in
    the sequencer's parent, over the step row and above the bar. */
class Sequencer : public juce::Component,
                  public juce::Timer,
                  public UpdateableComponent,
                  private juce::Button::Listener
{
public:
    Sequencer();
    ~Sequencer() override;

    void stepsChanged() override;
    void sequencesChanged() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The preview clock: one step on, wrapping from the last step to the first. */
    void timerCallback() override;

    bool isPlaying() const { return isTimerRunning(); }

private:
    void buttonClicked (juce::Button* button) override;
    void breakPlayStreak();
    void bindEditors();
    void bindStepper();
    void commitNumber (const juce::String& text);
    void commitStepCount (const juce::String& text);
    void placeCopyGuide();
    void sizeStepper();
    void addControl (juce::Component& control, const juce::String& id);

    Stepper stepper { model };
    NoKeyViewport stepViewport;
    std::unique_ptr<CopyGuideComponent> copyGuide;
    std::unique_ptr<SvgButton> playButton;
    std::unique_ptr<SvgButton> nextSequenceButton;
    std::unique_ptr<SvgButton> previousSequenceButton;
    std::unique_ptr<SvgButton> removeStepButton;
    std::unique_ptr<SvgButton> addStepButton;
    SvgButton fillButton;
    SvgButton pingPongFillButton;
    SvgButton clearButton;
    FlatTextEditor nameEditor;
    FlatTextEditor numberEditor;
    FlatTextEditor stepCountEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Sequencer)
};
} // namespace vantor
