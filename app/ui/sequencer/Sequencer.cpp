#include "sequencer/Sequencer.h"

#include "icons/Icons.h"
#include "io/TextNumbers.h"
#include "lookandfeel/Palette.h"
#include "AppModel.h"

#include <limits>

namespace vantor
{
namespace
{
constexpr int previewStepMs = 250;
constexpr int minButtonSize = 40;
constexpr float barCornerSize = 10.0f;
const juce::Colour barColour { 0xBF16222D };

std::unique_ptr<SvgButton> makeButton (const Icons::Svg& icon)
{
    return std::make_unique<SvgButton> (icon.text, icon.size);
}

/** The leading integer of a typed text, as an int that cannot overflow when one is taken off. */
int typedNumber (const juce::String& text)
{
    return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max(),
                                                        TextNumbers::parseLeadingInt64 (text)));
}
} // namespace

Sequencer::Sequencer()
    : playButton (std::make_unique<SvgButton> (Icons::play.text, Icons::play.size, Icons::pause.text, Icons::pause.size)),
      nextSequenceButton (makeButton (Icons::skipForward)),
      previousSequenceButton (makeButton (Icons::skipBack)),
      removeStepButton (makeButton (Icons::minusCircle)),
      addStepButton (makeButton (Icons::plusCircle)),
      fillButton (Icons::arrowRight.text, Icons::arrowRight.size),
      pingPongFillButton (Icons::arrowsLeftRight.text, Icons::arrowsLeftRight.size),
      clearButton (Icons::timesCircle.text, Icons::timesCircle.size),
      nameEditor (Palette::flatAccentColour, Palette::flatAccentDarkestColour),
      numberEditor (Palette::flatAccentColour, Palette::flatAccentDarkestColour),
      stepCountEditor (Palette::flatAccentColour, Palette::flatAccentDarkestColour)
{
    playButton->setClickingTogglesState (true);
    addControl (*playButton, "play");
    addControl (*nextSequenceButton, "nextSequence");
    addControl (*previousSequenceButton, "previousSequence");
    addControl (*removeStepButton, "removeStep");
    addControl (*addStepButton, "addStep");
    for (auto* button : { playButton.get(), nextSequenceButton.get(), previousSequenceButton.get(),
                          removeStepButton.get(), addStepButton.get() })
        button->addListener (this);

    addControl (fillButton, "fill");
    addControl (pingPongFillButton, "pingPongFill");
    addControl (clearButton, "clear");
    fillButton.onClick = [this] { breakPlayStreak(); model->steps.fillSequence (false); };
    pingPongFillButton.onClick = [this] { breakPlayStreak(); model->steps.fillSequence (true); };
    clearButton.onClick = [this] { breakPlayStreak(); model->steps.clearSequence(); };

    addControl (nameEditor, "name");
    addControl (numberEditor, "number");
    addControl (stepCountEditor, "stepCount");
    bindEditors();

    stepViewport.setViewedComponent (&stepper, false);
    stepViewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, Palette::flatAccentDarkColour);
    addAndMakeVisible (stepViewport);

    copyGuide = std::make_unique<CopyGuideComponent>();
    copyGuide->setVisible (false);
    bindStepper();
}

Sequencer::~Sequencer()
{
    stopTimer();
    stepViewport.setViewedComponent (nullptr, false);
}

void Sequencer::addControl (juce::Component& control, const juce::String& id)
{
    // The ids name the controls for whoever looks for them (tests, accessibility tools).
    control.setComponentID (id);
    addAndMakeVisible (control);
}

void Sequencer::bindEditors()
{
    nameEditor.onTextChanged = [this] (const juce::String& text) { model->sequences.setActiveSequenceName (text); };
    numberEditor.onTextChanged = [this] (const juce::String& text) { commitNumber (text); };
    stepCountEditor.onTextChanged = [this] (const juce::String& text) { commitStepCount (text); };
}

void Sequencer::bindStepper()
{
    stepper.onCopyGuide = [this] (juce::Array<int> positions, int source, int target)
    {
        const int scrolled = stepViewport.getViewPositionX();
        for (auto& x : positions)
            x -= scrolled;
        copyGuide->show (positions, source, target);
    };
    stepper.onMultiCopy = [this] { copyGuide->setMulti (true); };
    stepper.onCopyEnd = [this] { copyGuide->setVisible (false); };
}

void Sequencer::commitNumber (const juce::String& text)
{
    const int number = typedNumber (text);
    if (number >= 1)
        model->sequences.skipToSequence (number - 1);

    // The box shows what the model did: a number it refused is not kept.
    numberEditor.setText (juce::String (model->sequences.getActiveSequenceIndex() + 1));
}

void Sequencer::commitStepCount (const juce::String& text)
{
    const int last = typedNumber (text) - 1;
    if (last >= 0)
        model->steps.changeStepCount (last);

    // As with the number box: a refused count is not kept.
    stepCountEditor.setText (juce::String (model->steps.getLastStep() + 1));
}

//==============================================================================
void Sequencer::breakPlayStreak()
{
    // "The Dorrik" counts clicks on play in a row: any other button of the bar breaks the streak.
    model->achievements.getAchievement (Achievement::theDorrik).count = 0;
}

void Sequencer::buttonClicked (juce::Button* button)
{
    if (button == playButton.get())
    {
        if (playButton->getToggleState())
            startTimer (previewStepMs);
        else
            stopTimer();
        model->achievements.getAchievement (Achievement::theDorrik).progress();
        return;
    }

    breakPlayStreak();

    auto& sequences = model->sequences;
    if (button == nextSequenceButton.get())
    {
        if (juce::ModifierKeys::currentModifiers.isAltDown())
            sequences.addSequence();
        else
            sequences.nextSequence();
    }
    else if (button == previousSequenceButton.get())
    {
        const int previous = sequences.getActiveSequenceIndex() - 1;
        sequences.skipToSequence (previous < 0 ? sequences.getNumSequences() - 1 : previous);
    }
    else if (button == removeStepButton.get())
    {
        model->steps.removeStep();
    }
    else if (button == addStepButton.get())
    {
        model->steps.addStep();
    }
}

void Sequencer::timerCallback()
{
    auto& data = model->dataManager;
    const int active = data.getActiveStep();

    if (active >= model->steps.getLastStep())
    {
        // Back to the start without a transaction of its own: playback is not an edit.
        if (active != 0)
            data.setActiveStep (0);
        notifyPanels (&model->updateableComponents, { &UpdateableComponent::stepsChanged });
    }
    else
    {
        model->steps.skipToStep (active + 1, false);
    }

    if (data.getActiveStep() < active)
        model->achievements.getAchievement (Achievement::looper).progress();
}

//==============================================================================
void Sequencer::sequencesChanged()
{
    stepCountEditor.setText (juce::String (model->steps.getLastStep() + 1));
    nameEditor.setText (model->sequences.getActiveSequenceName());
    numberEditor.setText (juce::String (model->sequences.getActiveSequenceIndex() + 1));
}

void Sequencer::stepsChanged()
{
    stepper.update();
    resized();

    const int last = model->steps.getLastStep();
    const int active = model->steps.getActiveStepIndex();
    stepViewport.setViewPositionProportionately (last == 0 ? 0.0 : static_cast<double> (active) / last, 0.5);
}

void Sequencer::paint (juce::Graphics& g)
{
    g.setColour (barColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), barCornerSize);
}

void Sequencer::resized()
{
    // The sequence controls on the left, the step count, the fill and clear column, then the
    // step row; the rectangles are those of a 100 px high bar, clamped when the bar is smaller.
    const int innerHeight = juce::jmax (getHeight() - 20, 0);
    const auto clamped = [] (int size) { return juce::jmax (size, 0); };

    previousSequenceButton->setBounds (12, 5, 26, clamped (innerHeight - 29));
    playButton->setBounds (60, 8, 40, clamped (innerHeight - 35));
    nextSequenceButton->setBounds (122, 5, 26, clamped (innerHeight - 29));
    numberEditor.setBounds (10, innerHeight - 22, 25, 25);
    nameEditor.setBounds (37, innerHeight - 22, 113, 25);
    addStepButton->setBounds (163, 18, 24, 14);
    stepCountEditor.setBounds (160, 35, 30, 30);
    removeStepButton->setBounds (163, 68, 24, innerHeight >= 70 ? 14 : clamped (innerHeight - 56));
    fillButton.setBounds (206, 14, 18, 23);
    pingPongFillButton.setBounds (206, 38, 18, 23);
    clearButton.setBounds (206, 62, 18, clamped (juce::jmin (innerHeight - 46, 23)));
    stepViewport.setBounds (240, 10, clamped (getWidth() - 260), innerHeight);

    placeCopyGuide();
    sizeStepper();
}

void Sequencer::placeCopyGuide()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    if (copyGuide->getParentComponent() != parent)
        parent->addChildComponent (*copyGuide);

    // Over the step row, reaching 50 px above the bar, where the arcs rise.
    copyGuide->setBounds (getX() + stepViewport.getX(), getY() - 50, stepViewport.getWidth(), 100);
}

void Sequencer::sizeStepper()
{
    const int numSteps = juce::jmax (stepper.getNumButtons(), 1);
    const int size = juce::jmax (minButtonSize, juce::jmin (stepViewport.getHeight(), stepViewport.getWidth() / numSteps));
    const bool sizeChanged = size != stepper.getButtonSize();
    const auto before = stepper.getBounds();
    stepper.setButtonSize (size);

    // The scroll bar appears once the row is wider than the viewport and takes from its height,
    // so the row is sized again to what is then visible.
    stepper.setSize (size * stepper.getNumButtons(), stepViewport.getMaximumVisibleHeight());
    stepper.setSize (size * stepper.getNumButtons(), stepViewport.getMaximumVisibleHeight());

    // More, smaller buttons can fill the same width: the row must still be laid out again.
    if (sizeChanged && stepper.getBounds() == before)
        stepper.resized();
}
} // namespace vantor
