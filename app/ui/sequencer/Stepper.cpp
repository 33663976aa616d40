/*
 * Builds and lays out the row of step buttons and turns clicks and drags on it into calls on the
 * model's steps. Each button reports its press, drag and drag end back through lambdas to pressed,
 * dragged and dragEnded. These three share sourceStep, targetStep and multi, and the stepper's own
 * timer sets multi once the pointer rests on a target. While a drag is over a target, the button
 * centres go out through onCopyGuide; onMultiCopy and onCopyEnd let the owner change or clear the
 * arcs. A click that lights a button makes that step the active one.
 */
#include "sequencer/Stepper.h"

#include "AppModel.h"

namespace vantor
{
namespace
{
constexpr int radioGroup = 1;
constexpr int holdForMultiCopyMs = 500;
} // namespace

Stepper::Stepper (AppModel* const& ownerModel) : model (ownerModel)
{
}

Stepper::~Stepper()
{
    // Detaches the buttons from this component before the owned array deletes them.
    removeAllChildren();
}

void Stepper::update()
{
    auto& steps = model->steps;
    const int count = steps.getLastStep() + 1;
    if (buttons.size() != count)
    {
        // Each button keeps its index for life, so any change of count replaces the whole row, and
        // resized then places the new buttons.
        rebuildButtons (count);
        resized();
    }

    // OwnedArray's operator[] gives nullptr for an index outside the row, so an active index past
    // the last button lights nothing.
    if (auto* active = buttons[steps.getActiveStepIndex()])
        active->setToggleState (true, juce::dontSendNotification);
}

void Stepper::rebuildButtons (int count)
{
    // Children go from the back of the list, and before their buttons are deleted, so each
    // removal is constant time: a rebuild stays linear in the number of steps.
    removeAllChildren();
    buttons.clear();
    buttons.ensureStorageAllocated (count);

    for (int i = 0; i < count; ++i)
    {
        auto* button = buttons.add (std::make_unique<StepperButton> (i));
        button->setRadioGroupId (radioGroup, juce::dontSendNotification);
        button->setClickingTogglesState (true);
        button->addListener (this);
        // i is captured by value, so each button reports its own step.
        button->onMouseDown = [this, i] { pressed (i); };
        button->onDrag = [this] (const juce::MouseEvent& e) { dragged (e); };
        button->onDragEnd = [this] { dragEnded(); };
        addAndMakeVisible (button);
    }
}

void Stepper::resized()
{
    // Centres the row vertically and puts each button at index times size: with height 60 and size
    // 40, top is 10 and step 3 starts at x 120.
    const int top = getHeight() / 2 - buttonSize / 2;
    for (auto* button : buttons)
        button->setBounds (button->getIndex() * buttonSize, top, buttonSize, buttonSize);
}

void Stepper::buttonClicked (juce::Button* button)
{
    // Only a button that ends up lit moves the active step.
    if (button->getToggleState())
        model->steps.skipToStep (static_cast<StepperButton*> (button)->getIndex(), true);
}

void Stepper::pressed (int index)
{
    // A new gesture never inherits the previous one's target or mode.
    sourceStep = index;
    targetStep = -1;
    multi = false;
}

void Stepper::dragged (const juce::MouseEvent& e)
{
    const auto position = e.getEventRelativeTo (this).getPosition();
    if (! getLocalBounds().contains (position))
    {
        endCopyFeedback();
        targetStep = -1;
        return;
    }

    juce::Array<int> positions;
    positions.ensureStorageAllocated (buttons.size());
    targetStep = -1;

    for (auto* button : buttons)
    {
        if (button->getBounds().contains (position))
        {
            targetStep = button->getIndex();
            if (targetStep == sourceStep)
            {
                endCopyFeedback();
                return;
            }
            button->setCopyTarget (true);
            multi = false;
            // The hold is restarted on every movement over a target, and multi is cleared each
            // time, so a multi copy needs the pointer to rest 500 ms without moving.
            startTimer (holdForMultiCopyMs);
        }
        else
        {
            button->setCopyTarget (false);
        }
        // Centres in stepper coordinates: with size 40 these are 20, 60, 100 and so on.
        positions.add (button->getX() + button->getWidth() / 2);
    }

    if (targetStep < 0)
    {
        // Between or beside the buttons there is nothing to copy onto.
        stopTimer();
        endCopyFeedback();
        return;
    }

    if (onCopyGuide)
        onCopyGuide (positions, sourceStep, targetStep);
}

void Stepper::dragEnded()
{
    if (sourceStep != targetStep && sourceStep != -1 && targetStep != -1)
    {
        const int from = sourceStep, to = targetStep;
        // Cleared first, so a later drag end without a new press finds no source and copies
        // nothing.
        sourceStep = -1;
        model->steps.copyStep (from, to, multi);
    }
    endCopyFeedback();
    stopTimer();
}

void Stepper::timerCallback()
{
    multi = true;
    stopTimer();
    if (onMultiCopy)
        onMultiCopy();
}

void Stepper::endCopyFeedback()
{
    if (onCopyEnd)
        onCopyEnd();
}
} // namespace vantor
