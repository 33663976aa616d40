#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/FlatButtonLookAndFeel.h"
#include "lookandfeel/VantorColourIds.h"

namespace vantor
{
/** A message to the user in its own fixed-size desktop window: a big title, a message that
    scrolls when it is long, and a row of buttons along the bottom, the first text at the right.

    The constructor puts the dialog on the desktop, centred and in front; DialogManager::show
    then makes it modal. Pressing a button ends the modal state with the button's index. */
class DialogComponent : public juce::Component,
                        private juce::Button::Listener
{
public:
    enum ColourIds
    {
        /** The dialog fill. Read from the default look and feel, not from the dialog, so every
            dialog has the program's colour whatever it sits under. */
        backgroundColourId = VantorColourIds::dialogBackground
    };

    DialogComponent (const juce::String& title, const juce::String& message, const juce::StringArray& buttonTexts);
    ~DialogComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Called with the index of the pressed button in the caller's list. Ends the modal state
        with that index. */
    virtual void buttonPressed (int index);

protected:
    juce::Label messageLabel;
    juce::Viewport messageViewport;
    juce::Label titleLabel;
    juce::OwnedArray<juce::TextButton> buttons;
    FlatButtonLookAndFeel buttonLookAndFeel;

private:
    void buttonClicked (juce::Button* button) override;
    void addButtons (const juce::StringArray& buttonTexts);
    void layOutButtons (juce::Rectangle<int> band);
    void sizeMessageToItsLines();
    void showOnDesktop();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogComponent)
};
} // namespace vantor
