#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The look and feel every dialog sets on itself: buttons without a face, bold "Verdana" text,
    and a short white divider on the right edge of a button joined to a neighbour on its right.
    Everything else draws as JUCE's version 4 look and feel in its default dark scheme. */
class FlatButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    FlatButtonLookAndFeel() = default;

    /** Bold "Verdana", 0.6 of the button height but never above 15 px. */
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    /** Draws only the divider of a button connected on its right: a 1-px white line along its
        right edge over the middle quarter of its height. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatButtonLookAndFeel)
};
} // namespace vantor
