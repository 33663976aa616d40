#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantor
{
/** The colours that more than one part of the program paints with. All are opaque ARGB values
    built with JUCE's own colour arithmetic, so the values below are exactly what the program
    draws.

    Inline variables of one header are initialised in the order they appear here, in every
    translation unit, before any global that includes this header and uses them; each constant
    only reads constants above it. */
namespace Palette
{
    //==============================================================================
    // The main theme: blue accent, dark blue-grey window background and its lighter shades.

    inline const juce::Colour accentColour { 0xFF19A9FF };
    inline const juce::Colour darkPurpleColour = juce::Colour::fromString ("FF280040");
    inline const juce::Colour windowBackgroundColour = juce::Colour::fromString ("FF121212").interpolatedWith (accentColour, 0.12f);
    inline const juce::Colour whiteColour { 0xFFFFFFFF };

    /** The window background lightened toward white by 0.07, 0.09, 0.12, 0.15, 0.18 and 0.21. */
    inline const juce::Array<juce::Colour> backgroundShades = []
    {
        juce::Array<juce::Colour> shades;

        for (auto proportion : { 0.07f, 0.09f, 0.12f, 0.15f, 0.18f, 0.21f })
            shades.add (windowBackgroundColour.interpolatedWith (whiteColour, proportion));

        return shades;
    }();

    inline const juce::Colour backgroundShade3Colour = backgroundShades[3];
    inline const juce::Colour themeAccentColour = accentColour;
    inline const juce::Colour lightAccentColour = accentColour.interpolatedWith (whiteColour, 0.33f);
    inline const juce::Colour backgroundShade2Colour = backgroundShades[2];

    //==============================================================================
    // The flat family: a source colour's hue and saturation at a chosen brightness.

    inline const juce::Colour flatAccentColour = juce::Colour (0xFF19A9FF).withBrightness (1.0f);
    inline const juce::Colour flatAccentDarkColour = juce::Colour (0xFF06A2FF).withBrightness (0.5f);
    inline const juce::Colour flatAccentDarkestColour = juce::Colour (0xFF0080CB).withBrightness (0.2f);
    inline const juce::Colour flatOrangeColour = juce::Colour (0xFFFF920B).withBrightness (1.0f);
    inline const juce::Colour flatOrangeDarkestColour = juce::Colour (0xFFFF8C00).withBrightness (0.2f);
}
} // namespace vantor
