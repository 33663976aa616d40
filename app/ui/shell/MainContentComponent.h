#pragma once

#include "model/AppModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The main window's content. It owns the application model, builds the interface and
    registers its panels with the model before the document is brought into use, lays the
    panels out, keeps the keyboard focus and owns the program-wide keyboard map. It is a panel
    itself and sizes itself to the main display's user area. */
class MainContentComponent : public juce::Component,
                             public UpdateableComponent,
                             private juce::Timer
{
public:
    MainContentComponent();
    ~MainContentComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    /** The keyboard map. Every key that reaches it is consumed, mapped or not. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** Ctrl+C: the active step's slices become the clipboard. */
    void copyActiveStep();

    /** Ctrl+V: the active step lights the clipboard's slices; an empty clipboard does nothing. */
    void pasteStep();

private:
    void timerCallback() override;
    void takeFocusWhenShowing();

    void previousStep();
    void nextStep();
    void removeOneStep();
    void addOneStep();
    void previousSequence();
    void nextSequence();
    void removeLastSequence();
    void addSequence();
    void undo();
    void redo();
    void quit();

    // First member, so it is built before every panel and destroyed after them.
    std::unique_ptr<AppModel> appModel;

    juce::Array<juce::int64> stepClipboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
} // namespace vantor
