/*
 * Gives labels a bold sans-serif font at half the label's height, with no upper limit.
 */
#include "lookandfeel/BoldLabelLookAndFeel.h"

#include "text/Fonts.h"

namespace vantor
{
juce::Font BoldLabelLookAndFeel::getLabelFont (juce::Label& label)
{
    return Fonts::defaultSansSerif ((float) label.getHeight() / 2.0f, juce::Font::bold);
}
} // namespace vantor
