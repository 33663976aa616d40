/*
 * Draws dialog buttons with no face. The font is bold Verdana capped at 15 px, and the background
 * is only a divider line, drawn just when the button is connected on its right.
 */
#include "lookandfeel/FlatButtonLookAndFeel.h"

#include "text/Fonts.h"
#include "lookandfeel/Palette.h"

namespace vantor
{
juce::Font FlatButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A 20 px button gets 12 px text; from 25 px up, the cap of 15 holds.
    return Fonts::get (Fonts::verdana, juce::jmin (0.6f * (float) buttonHeight, 15.0f), juce::Font::bold);
}

void FlatButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool, bool)
{
    if (! button.isConnectedOnRight())
        return;

    // At a height of 40 the line runs from 15 to 25, the middle quarter.
    const auto height = (float) button.getHeight();
    g.setColour (Palette::whiteColour);
    // The right-most pixel column, so the divider is drawn whole inside the button.
    g.drawVerticalLine (button.getWidth() - 1, height / 2.0f - height / 8.0f, height / 2.0f + height / 8.0f);
}
} // namespace vantor
