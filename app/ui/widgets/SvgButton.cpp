#include "widgets/SvgButton.h"

#include <string>
#include <unordered_map>

namespace vantor
{
SvgButton::SvgButton (const char* svgText, size_t numBytes)
    : juce::Button ({}), icon (outlineOf (svgText, numBytes)), iconOn (icon)
{
}

SvgButton::SvgButton (const char* svgText, size_t numBytes, const char* svgTextOn, size_t numBytesOn)
    : juce::Button ({}), icon (outlineOf (svgText, numBytes)), iconOn (outlineOf (svgTextOn, numBytesOn))
{
}

SvgButton::Outline SvgButton::outlineOf (const char* svgText, size_t numBytes)
{
    // A list of thousands of rows builds thousands of buttons from a handful of icons: each icon
    // is parsed once. Buttons are built on the message thread only.
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    static std::unordered_map<std::string, Outline> outlines;

    std::string text (svgText, numBytes);
    const auto found = outlines.find (text);
    if (found != outlines.end())
        return found->second;

    juce::Path outline;
    if (auto drawable = juce::Drawable::createFromImageData (svgText, numBytes))
        outline = drawable->getOutlineAsPath();

    return outlines.emplace (std::move (text), std::make_shared<const juce::Path> (std::move (outline))).first->second;
}

void SvgButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& path = getToggleState() && ! iconOn->isEmpty() ? *iconOn : *icon;
    auto colour = findColour (iconColourId);
    const auto* parent = getParentComponent();

    if (! isEnabled() || (parent != nullptr && ! parent->isEnabled()))
        colour = colour.darker (0.4f);
    else if ((down && ! getClickingTogglesState()) || getToggleState())
        colour = findColour (iconOnColourId);

    if (highlighted)
        colour = colour.brighter (0.1f);

    g.setColour (colour);
    g.fillPath (path, path.getTransformToScaleToFit (getLocalBounds().toFloat(), true));
}

void SvgButton::mouseDrag (const juce::MouseEvent& event)
{
    // The base button is deliberately not told: it would release the press when the mouse
    // leaves the icon, and an owner that drags from this button still wants the click.
    if (onDrag)
        onDrag (event);
}
} // namespace vantor
