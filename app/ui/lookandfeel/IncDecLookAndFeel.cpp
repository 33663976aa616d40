/*
 * Removes the flat button face and redraws the text larger. The inherited bold font is resized to
 * three quarters of the button height with a 20 px floor. The text is then drawn centred over the
 * whole button in up to two lines.
 */
#include "lookandfeel/IncDecLookAndFeel.h"

namespace vantor
{
void IncDecLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

void IncDecLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    auto font = getTextButtonFont (button, button.getHeight());
    // jmax sets a floor, not a cap: a 16 px button still gets 20 px text, and a 40 px one gets 30.
    font.setHeight (juce::jmax (0.75f * (float) button.getHeight(), 20.0f));

    g.setFont (font);
    // Both colours are looked up on the look and feel, not on the button, and only the off colour
    // halves its alpha when the button is disabled.
    g.setColour (down ? findColour (juce::TextButton::buttonOnColourId)
                      : findColour (juce::TextButton::textColourOffId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 2);
}
} // namespace vantor
