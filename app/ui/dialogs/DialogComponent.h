#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/FlatButtonLookAndFeel.h"
#include "lookandfeel/VantorColourIds.h"

#include <functional>

namespace vantor
{
/** A message to the user in its own fixed-size desktop window: a big title, a message that
    scrolls when it is long, and a row of buttons along the bottom, the first text at the right.

    The constructor puts the dialog on the desktop, centred and in front; DialogManager::show
    then makes it modal. Pressing a button ends the modal state with the button's index.

    The keyboard: the first button takes the focus; Return presses the focused button, Escape
    presses a "Cancel" button when there is one, and Ctrl+Q quits the program as it does in the
    main window (keys sent to the blocked main window come here too). */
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
    bool keyPressed (const juce::KeyPress& key) override;

    /** Called for Ctrl+Q; asks the application to quit unless replaced. */
    std::function<void()> onQuitKey;

    /** Called with the index of the pressed button in the caller's list. Ends the modal state
        with that index. */
    virtual void buttonPressed (int index);

protected:
    juce::Label messageLabel;
    juce::Viewport messageViewport;
    juce::Label titleLabel;
    juce::OwnedArray<juce::TextButton> buttons;
    FlatButtonLookAndFeel buttonLookAndFeel;

    /** Where the keyboard focus was before the dialog opened: it goes back there at the end. */
    juce::Component::SafePointer<juce::Component> focusBefore;

private:
    void buttonClicked (juce::Button* button) override;
    void addButtons (const juce::StringArray& buttonTexts);
    void pressButton (int index);
    int getFocusedButtonIndex() const;
    int getCancelButtonIndex() const;
    void layOutButtons (juce::Rectangle<int> band);
    void sizeMessageToItsLines();
    void showOnDesktop();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogComponent)
};
} // namespace vantor
