/*
 * Wraps one plus-circle SvgButton, orange and white when on, and passes its clicks to onClick
 * whenever the owner has set it.
 */
#include "widgets/AddButtonComponent.h"

#include "icons/Icons.h"
#include "lookandfeel/Palette.h"

namespace vantor
{
AddButtonComponent::AddButtonComponent() : button (Icons::plusCircle.text, Icons::plusCircle.size)
{
    button.setColour (SvgButton::iconColourId, juce::Colour (0xFFFF920B));
    button.setColour (SvgButton::iconOnColourId, Palette::whiteColour);
    button.onClick = [this]
    {
        if (onClick)
            onClick();
    };
    addAndMakeVisible (button);
}

void AddButtonComponent::resized()
{
    // The icon is at most 20 px wide, 3 px from the right edge; a 12 px wide component gets a 12
    // px icon at x = -3.
    const auto size = juce::jmin (getWidth(), 20);
    button.setBounds (getWidth() - size - 3, 0, size, getHeight());
}
} // namespace vantor
