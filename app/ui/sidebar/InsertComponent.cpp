/*
 * Draws the drop marker as a green square with a grey one-pixel border and its name in white. Its
 * fixed 35-pixel size may be widened by the list it sits in.
 */
#include "sidebar/InsertComponent.h"

namespace vantor
{
InsertComponent::InsertComponent() : juce::Button ("InsertComponent")
{
    setSize (35, 35);
    // Neither it nor its children take clicks, so drags reach what lies beneath.
    setInterceptsMouseClicks (false, false);
}

void InsertComponent::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds();
    g.fillAll (juce::Colour (0xFF008000));
    g.setColour (juce::Colour (0xFF808080));
    g.drawRect (bounds, 1);
    g.setColour (juce::Colours::white);
    g.setFont (14.0f);
    g.drawText (getName(), bounds, juce::Justification::centred, false);
}
} // namespace vantor
