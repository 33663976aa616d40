#pragma once

#include "lookandfeel/OrlaneLookAndFeel.h"

namespace vantor
{
/** The main look and feel with bold italic labels and bold, left-aligned button texts: the side
    bar's tab buttons and labels. */
class BoldItalicLabelLookAndFeel : public OrlaneLookAndFeel
{
public:
    BoldItalicLabelLookAndFeel() = default;

    /** Bold, half the button's height but at most 24. */
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    /** The text in the on-text colour whatever the button's state (darker when disabled), one
        line, 10 px in from the left. */
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Bold italic, half the label's height. */
    juce::Font getLabelFont (juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoldItalicLabelLookAndFeel)
};
} // namespace vantor
