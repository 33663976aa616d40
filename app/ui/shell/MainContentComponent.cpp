#include "shell/MainContentComponent.h"

#include "EmbeddedPluginArchive.h"
#include "shell/AppUiBehaviour.h"

namespace vantor
{
namespace
{
    // The window is not on screen yet while the content is built, so a grab then goes nowhere;
    // a second after start-up the content asks again.
    constexpr int focusDelayMs = 1000;

    juce::Rectangle<int> getPrimaryUserArea()
    {
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return display->userArea;
        return { 1280, 800 };
    }

    using KeyAction = void (MainContentComponent::*)();

    struct MappedKey
    {
        juce::KeyPress key;
        KeyAction action;
    };
}

MainContentComponent::MainContentComponent()
{
    AppEnvironment environment;
    environment.ui = std::make_shared<AppUiBehaviour>();
    environment.plugins = getEmbeddedPluginArchive();
    appModel = std::make_unique<AppModel> (std::move (environment));
    appModel->addUpdateableComponent (this);

    setSize (getPrimaryUserArea().getWidth(), getPrimaryUserArea().getHeight());

    appModel->initialiseDocument();
    appModel->sequences.skipToSequence (0);

    setWantsKeyboardFocus (true);
    startTimer (focusDelayMs);
}

MainContentComponent::~MainContentComponent() = default;

void MainContentComponent::resized()
{
    takeFocusWhenShowing();
}

bool MainContentComponent::keyPressed (const juce::KeyPress& key)
{
    using Key = juce::KeyPress;
    using Mods = juce::ModifierKeys;
    const Mods plain, alt (Mods::altModifier), ctrl (Mods::ctrlModifier), ctrlShift (Mods::ctrlModifier | Mods::shiftModifier);

    // KeyPress equality wants exactly these modifiers and compares letters ignoring case.
    static const MappedKey map[] = {
        { Key (Key::leftKey, plain, 0),  &MainContentComponent::previousStep },
        { Key (Key::rightKey, plain, 0), &MainContentComponent::nextStep },
        { Key (Key::leftKey, alt, 0),    &MainContentComponent::removeOneStep },
        { Key (Key::rightKey, alt, 0),   &MainContentComponent::addOneStep },
        { Key (Key::upKey, plain, 0),         &MainContentComponent::previousSequence },
        { Key (Key::downKey, plain, 0),       &MainContentComponent::nextSequence },
        { Key (Key::upKey, alt, 0),           &MainContentComponent::removeLastSequence },
        { Key (Key::downKey, alt, 0),         &MainContentComponent::addSequence },
        { Key ('c', ctrl, 0),                 &MainContentComponent::copyActiveStep },
        { Key ('v', ctrl, 0),                 &MainContentComponent::pasteStep },
        { Key ('z', ctrl, 0),                 &MainContentComponent::undo },
        { Key ('z', ctrlShift, 0),            &MainContentComponent::redo },
        { Key ('y', ctrl, 0),                 &MainContentComponent::redo },
        { Key ('q', ctrl, 0),                 &MainContentComponent::quit },
    };

    for (const auto& mapped : map)
        if (key == mapped.key)
        {
            (this->*mapped.action)();
            break;
        }

    takeFocusWhenShowing();
    return true;
}

void MainContentComponent::copyActiveStep()
{
    auto& data = appModel->dataManager;
    stepClipboard = appModel->steps.getStepSliceIds (data.getActiveSequence(), data.getActiveStep());
}

void MainContentComponent::pasteStep()
{
    if (! stepClipboard.isEmpty())
        appModel->steps.setActiveStepSliceIds (stepClipboard);
}

void MainContentComponent::timerCallback()
{
    takeFocusWhenShowing();
    stopTimer();
}

void MainContentComponent::takeFocusWhenShowing()
{
    if (isShowing())
        grabKeyboardFocus();
}

void MainContentComponent::previousStep()
{
    auto& steps = appModel->steps;
    const auto step = steps.getActiveStepIndex() - 1;
    steps.skipToStep (step < 0 ? steps.getLastStep() : step, true);
}

void MainContentComponent::nextStep()
{
    auto& steps = appModel->steps;
    const auto step = steps.getActiveStepIndex() + 1;
    steps.skipToStep (step > steps.getLastStep() ? 0 : step, true);
}

void MainContentComponent::removeOneStep()  { appModel->steps.changeStepCount (appModel->steps.getLastStep() - 1); }
void MainContentComponent::addOneStep()     { appModel->steps.addStep(); }
void MainContentComponent::previousSequence() { appModel->sequences.previousSequence(); }
void MainContentComponent::nextSequence()   { appModel->sequences.nextSequence(); }

void MainContentComponent::removeLastSequence()
{
    // An empty list has no last uid; uid 0 names no sequence, so nothing is removed.
    appModel->sequences.removeSequence (appModel->sequences.getSequenceIds().getLast());
}

void MainContentComponent::addSequence()    { appModel->sequences.addSequence(); }
void MainContentComponent::undo()           { appModel->undo(); }
void MainContentComponent::redo()           { appModel->redo(); }
void MainContentComponent::quit()           { juce::JUCEApplicationBase::quit(); }
} // namespace vantor
