/*
 * Shows the zoom as a whole percentage in a text box on a rounded accent pill, and turns typed
 * percentages into scales for onZoom. A disabled magnifier icon sits at the right of the pill as
 * decoration.
 */
#include "canvas/ZoomValueComponent.h"

#include "icons/Icons.h"
#include "lookandfeel/Palette.h"

#include <cmath>

namespace vantor
{
ZoomValueComponent::ZoomValueComponent()
    : editor (Palette::accentColour, Palette::windowBackgroundColour),
      icon (Icons::magnifier.text, Icons::magnifier.size)
{
    // Only digits and a percent sign can be typed, with no length limit. getDoubleValue reads the
    // leading number, so "150%" gives 150 and a scale of 1.5.
    editor.getEditor().setInputRestrictions (0, "1234567890%");
    editor.onTextChanged = [this] (const juce::String& text)
    {
        const auto scale = text.getDoubleValue() / 100.0;
        // Empty text or a typed 0 parses to 0 and is dropped, so clearing the box never reports a
        // zero scale.
        if (scale > 0.0 && onZoom)
            onZoom ((float) scale);
    };
    addAndMakeVisible (editor);

    icon.setColour (SvgButton::iconColourId, Palette::darkPurpleColour);
    icon.setColour (SvgButton::iconOnColourId, Palette::darkPurpleColour);
    // Disabled so it acts as decoration rather than a button; both icon colours are the same, so
    // no state changes how it looks.
    icon.setEnabled (false);
    addAndMakeVisible (icon);
}

juce::String ZoomValueComponent::percentageText (float scale)
{
    // A typed 53% arrives as 0.53f, just below 0.53: a thousandth of a percent keeps it at 53.
    constexpr double floatErrorAllowance = 1.0e-3;
    return juce::String ((juce::int64) std::floor ((double) scale * 100.0 + floatErrorAllowance)) + "%";
}

void ZoomValueComponent::setZoom (float scale)
{
    editor.setText (percentageText (scale));
}

void ZoomValueComponent::paint (juce::Graphics& g)
{
    g.setColour (Palette::accentColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void ZoomValueComponent::resized()
{
    // A 12-pixel right margin, clamped so right never goes below 0. At width 100 the icon spans 80
    // to 88 and the editor 0 to 80.
    const auto right = getWidth() - juce::jmin (getWidth(), 12);
    const auto iconWidth = juce::jmin (right, 8);
    icon.setBounds (right - iconWidth, -1, iconWidth, getHeight());
    editor.setBounds (0, 0, right - iconWidth, getHeight());
}
} // namespace vantor
