#pragma once

#include "lookandfeel/FlatLookAndFeel.h"

namespace vantor
{
/** The flat look and feel with bare button faces: the plus and minus buttons of the factory
    panel's increment/decrement sliders show only their large bold text, while the value box
    keeps the flat pill. */
class IncDecLookAndFeel : public FlatLookAndFeel
{
public:
    IncDecLookAndFeel() = default;

    /** Draws nothing. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Large bold text in this look and feel's own colours: orange while held down, else the flat
        text blue (half alpha when disabled); colours set on the button do not count. */
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IncDecLookAndFeel)
};
} // namespace vantor
