#pragma once

#include "lookandfeel/VantorColourIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vantor
{
/** A button that fills the outline of one monochrome SVG icon, optionally a second icon for its
    toggled-on state, in colours taken from two colour ids (the button's own, else its look and
    feel's). It can report mouse drags to its owner: a press that turns into a drag keeps the
    button pressed, and the click still fires on release wherever the mouse is then. */
class SvgButton : public juce::Button
{
public:
    enum ColourIds
    {
        iconColourId = VantorColourIds::svgButtonIcon,     ///< neither toggled on nor held down
        iconOnColourId = VantorColourIds::svgButtonIconOn  ///< toggled on or held down
    };

    SvgButton (const char* svgText, size_t numBytes);
    SvgButton (const char* svgText, size_t numBytes, const char* svgTextOn, size_t numBytesOn);

    /** Told of every drag of a press on this button; empty unless the owner sets it. */
    std::function<void (const juce::MouseEvent&)> onDrag;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void mouseDrag (const juce::MouseEvent& event) override;

private:
    using Outline = std::shared_ptr<const juce::Path>;
    static Outline outlineOf (const char* svgText, size_t numBytes);

    // Shared with every button of the same icon: a list of thousands of rows would otherwise
    // copy each outline's points into thousands of heap blocks.
    Outline icon;
    Outline iconOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgButton)
};
} // namespace vantor
