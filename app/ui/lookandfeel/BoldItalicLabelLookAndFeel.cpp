/*
 * Overrides the main look and feel's button text and label font. Buttons get bold text capped at
 * 24 px, left-aligned and shrunk by fitToWidth so it fits the width less 10 px on each side.
 * Labels get bold italic text at half their height.
 */
#include "lookandfeel/BoldItalicLabelLookAndFeel.h"

#include "lookandfeel/LookAndFeelDrawing.h"
#include "text/Fonts.h"

namespace vantor
{
juce::Font BoldItalicLabelLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return Fonts::defaultSansSerif (juce::jmin ((float) buttonHeight / 2.0f, 24.0f), juce::Font::bold);
}

void BoldItalicLabelLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto colour = button.findColour (juce::TextButton::textColourOnId);
    // The highlighted and down flags are ignored; only the enabled state changes the colour.
    if (! button.isEnabled())
        colour = colour.darker (0.75f);

    const auto width = juce::jmax (0, button.getWidth() - 20);
    // A 40 px button gives a 20 px font; if the text needs more than 0.98 of the width at full
    // scale, fitToWidth lowers the height in proportion.
    g.setFont (LookAndFeelDrawing::fitToWidth (getTextButtonFont (button, button.getHeight()), button.getButtonText(),
                                               (float) width, 1.0f));
    g.setColour (colour);
    g.drawFittedText (button.getButtonText(), 10, 0, width, button.getHeight(), juce::Justification::centredLeft, 1, 1.0f);
}

juce::Font BoldItalicLabelLookAndFeel::getLabelFont (juce::Label& label)
{
    return Fonts::defaultSansSerif ((float) label.getHeight() / 2.0f, juce::Font::bold | juce::Font::italic);
}
} // namespace vantor
