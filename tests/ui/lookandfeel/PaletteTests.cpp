/*
 * Pins the exact ARGB value of each named Palette constant and of the six background shades. It
 * also checks that two named shades alias entries of that array, that the blue and orange source
 * colours have the expected hue and saturation, that the colours are opaque, and that the
 * program's colour ids keep their numbers. The paletteCases table drives both the per-constant
 * value test and the opacity test.
 */
#include <gtest/gtest.h>

#include "dialogs/DialogComponent.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/VantorColourIds.h"

using namespace vantor;

namespace
{
    // Holds the constant's address, so the value is read when the test runs, not when this table
    // is initialised.
    struct PaletteCase
    {
        const char* name;
        const juce::Colour* colour;
        juce::uint32 argb;

        friend void PrintTo (const PaletteCase& c, std::ostream* os) { *os << c.name; }
    };

    const PaletteCase paletteCases[] {
        { "accentColour",            &Palette::accentColour,            0xFF19A9FF },
        { "darkPurpleColour",        &Palette::darkPurpleColour,        0xFF280040 },
        { "windowBackgroundColour",  &Palette::windowBackgroundColour,  0xFF12242E },
        { "whiteColour",             &Palette::whiteColour,             0xFFFFFFFF },
        { "backgroundShade3Colour",  &Palette::backgroundShade3Colour,  0xFF35444D },
        { "themeAccentColour",       &Palette::themeAccentColour,       0xFF19A9FF },
        { "lightAccentColour",       &Palette::lightAccentColour,       0xFF64C5FF },
        { "backgroundShade2Colour",  &Palette::backgroundShade2Colour,  0xFF2E3E47 },
        { "flatAccentColour",        &Palette::flatAccentColour,        0xFF19A9FF },
        { "flatAccentDarkColour",    &Palette::flatAccentDarkColour,    0xFF035180 },
        { "flatAccentDarkestColour", &Palette::flatAccentDarkestColour, 0xFF002033 },
        { "flatOrangeColour",        &Palette::flatOrangeColour,        0xFFFF920B },
        { "flatOrangeDarkestColour", &Palette::flatOrangeDarkestColour, 0xFF331C00 },
    };

    class PaletteConstant : public testing::TestWithParam<PaletteCase> {};

    TEST_P (PaletteConstant, HasItsExactValue)
    {
        // On failure the message names the constant and prints its actual value.
        EXPECT_EQ (GetParam().colour->getARGB(), GetParam().argb)
            << GetParam().name << " is " << GetParam().colour->toString();
    }

    INSTANTIATE_TEST_SUITE_P (Palette, PaletteConstant, testing::ValuesIn (paletteCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST (Palette, BackgroundShadesAreTheSixLighterSteps)
    {
        // Darkest first, each step lighter than the one before.
        const juce::uint32 expected[] { 0xFF22333C, 0xFF273740, 0xFF2E3E47, 0xFF35444D, 0xFF3C4B53, 0xFF43525A };

        // ASSERT rather than EXPECT, so the loop never indexes past a shorter array.
        ASSERT_EQ (Palette::backgroundShades.size(), 6);

        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (Palette::backgroundShades[i].getARGB(), expected[i]) << "shade " << i;
    }

    TEST (Palette, NamedShadesAreEntriesTwoAndThree)
    {
        EXPECT_EQ (Palette::backgroundShade2Colour, Palette::backgroundShades[2]);
        EXPECT_EQ (Palette::backgroundShade3Colour, Palette::backgroundShades[3]);
        // Guards against an off-by-one: shade 3 must not match the next entry.
        EXPECT_NE (Palette::backgroundShade3Colour, Palette::backgroundShades[4]);
    }

    TEST (Palette, FlatSourcesHaveTheHueAndSaturationTheFamilyIsBuiltFrom)
    {
        struct Source { juce::uint32 argb; float hue, saturation; };
        // Three blue sources share a hue near 0.562 and two orange ones a hue near 0.092.
        // Saturations are written as byte fractions so they match exactly. EXPECT_FLOAT_EQ allows
        // a few ULPs of difference.
        const Source sources[] {
            { 0xFF19A9FF, 0.5623188f,  230.0f / 255.0f },
            { 0xFF06A2FF, 0.56224906f, 249.0f / 255.0f },
            { 0xFF0080CB, 0.56157637f, 1.0f },
            { 0xFFFF920B, 0.09221312f, 244.0f / 255.0f },
            { 0xFFFF8C00, 0.09150326f, 1.0f },
        };

        for (const auto& source : sources)
        {
            const juce::Colour colour (source.argb);
            EXPECT_FLOAT_EQ (colour.getHue(), source.hue) << colour.toString();
            EXPECT_FLOAT_EQ (colour.getSaturation(), source.saturation) << colour.toString();
        }
    }

    TEST (Palette, EveryConstantIsOpaque)
    {
        // Walks the same table as the value test, so a constant added there is also checked for
        // opacity.
        for (const auto& entry : paletteCases)
            EXPECT_TRUE (entry.colour->isOpaque()) << entry.name;

        for (const auto& shade : Palette::backgroundShades)
            EXPECT_TRUE (shade.isOpaque());
    }

    TEST (ColourIds, HaveTheProgramsValues)
    {
        EXPECT_EQ (VantorColourIds::listBackground, 0x2000001);
        EXPECT_EQ (VantorColourIds::sliceButtonBackground, 0x2000002);
        EXPECT_EQ (VantorColourIds::dialogBackground, 0x3000001);
        EXPECT_EQ (VantorColourIds::svgButtonIcon, 0x3000010);
        EXPECT_EQ (VantorColourIds::svgButtonIconOn, 0x3000011);
        // DialogComponent's own id must equal VantorColourIds::dialogBackground. The cast lets the
        // enum compare with the integer.
        EXPECT_EQ ((int) DialogComponent::backgroundColourId, 0x3000001);
    }
}
