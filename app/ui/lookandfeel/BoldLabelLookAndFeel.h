#pragma once

#include "lookandfeel/OrlaneLookAndFeel.h"

namespace vantor
{
/** The main look and feel with bold label text (the factory panel, the toolbar, slice rows). */
class BoldLabelLookAndFeel : public OrlaneLookAndFeel
{
public:
    BoldLabelLookAndFeel() = default;

    /** Bold, half the label's height. */
    juce::Font getLabelFont (juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoldLabelLookAndFeel)
};
} // namespace vantor
