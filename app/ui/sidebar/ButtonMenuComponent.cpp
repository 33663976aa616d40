/*
 * Builds a side panel's stacked text buttons, lays them out from the top, and turns a click into
 * the derived panel's action for that button's index, followed by onDone.
 */
#include "sidebar/ButtonMenuComponent.h"

namespace vantor
{
namespace
{
    constexpr int buttonHeight = 50;
}

ButtonMenuComponent::ButtonMenuComponent (const juce::StringArray& buttonTexts, int width)
{
    for (const auto& text : buttonTexts)
    {
        auto* button = buttons.add (std::make_unique<juce::TextButton> (text));
        button->addListener (this);
        addAndMakeVisible (button);
    }
    setSize (width, buttonTexts.size() * buttonHeight);
}

ButtonMenuComponent::~ButtonMenuComponent() = default;

void ButtonMenuComponent::resized()
{
    auto area = getLocalBounds();
    // When the component is shorter than 50 px per button, the last buttons get what height is
    // left, down to zero.
    for (auto* button : buttons)
        button->setBounds (area.removeFromTop (juce::jmin (area.getHeight(), buttonHeight)));
}

void ButtonMenuComponent::buttonClicked (juce::Button* button)
{
    runAction (buttons.indexOf (static_cast<juce::TextButton*> (button)));
    if (onDone)
        onDone();
}
} // namespace vantor
