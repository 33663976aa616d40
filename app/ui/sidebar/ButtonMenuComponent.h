#pragma once

#include "model/UpdateableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantor
{
/** A small side panel of stacked text buttons, each 50 px high from the top. A click runs the
    button's action and then `onDone` (with which the side bar closes the panel), also when the
    action was cancelled or failed. Derived panels name their buttons and say what each does;
    they derive from UpdateableComponent only to receive the model when registered. */
class ButtonMenuComponent : public juce::Component, public UpdateableComponent, private juce::Button::Listener
{
public:
    ~ButtonMenuComponent() override;

    /** Called after every button's action; set by the side bar. */
    std::function<void()> onDone;

    void resized() override;

    juce::TextButton& getButton (int index) const { return *buttons[index]; }
    int getNumButtons() const noexcept { return buttons.size(); }

protected:
    /** Builds one button per text, in order, and takes the width given and 50 px per button. */
    ButtonMenuComponent (const juce::StringArray& buttonTexts, int width);

    /** The action of the button at `index`. */
    virtual void runAction (int index) = 0;

private:
    void buttonClicked (juce::Button* button) override;

    juce::OwnedArray<juce::TextButton> buttons;

    JUCE_DECLARE_NON_COPYABLE (ButtonMenuComponent)
};
} // namespace vantor
