#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The orange bar that marks the drop position in the sequence and view lists; it looks the same
    whatever its toggle state. */
class Divider : public juce::Button
{
public:
    Divider();

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Divider)
};
} // namespace vantor
