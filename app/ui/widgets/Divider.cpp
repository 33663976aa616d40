/*
 * Fills the button with an orange rounded bar, whatever its state, at a default size of 200 x 10.
 */
#include "widgets/Divider.h"

namespace vantor
{
Divider::Divider() : juce::Button ("Divider")
{
    setSize (200, 10);
}

void Divider::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (juce::Colour (0xFFFF920B));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}
} // namespace vantor
