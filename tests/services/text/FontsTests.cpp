/*
 * Checks that Fonts maps the face names the application asks for onto the installed family the
 * tests expect, each in its own style, and that the resulting juce::Font really loads a typeface
 * with measurable glyphs. Style flags given to Fonts::get still read back from the font, and names
 * without a mapping pass through unchanged.
 */
#include <gtest/gtest.h>

#include "text/Fonts.h"

using namespace vantor;

namespace
{
    struct FontCase
    {
        const char* name;
        juce::String face;
        int styleFlags;
        const char* family;
        const char* style;

        friend void PrintTo (const FontCase& c, std::ostream* os) { *os << c.name; }
    };

    // Fonts::impact is condensed bold even with plain flags, so adding bold changes nothing.
    // Fonts::segoeUi maps to condensed styles and Fonts::verdana to the normal width.
    const FontCase fontCases[] {
        { "VerdanaPlain",        Fonts::verdana, juce::Font::plain,                     "DejaVu Sans", "Book" },
        { "VerdanaBold",         Fonts::verdana, juce::Font::bold,                      "DejaVu Sans", "Bold" },
        { "VerdanaItalic",       Fonts::verdana, juce::Font::italic,                    "DejaVu Sans", "Oblique" },
        { "SegoeUiPlain",        Fonts::segoeUi, juce::Font::plain,                     "DejaVu Sans", "Condensed" },
        { "SegoeUiBoldItalic",   Fonts::segoeUi, juce::Font::bold | juce::Font::italic, "DejaVu Sans", "Condensed Bold Oblique" },
        { "ImpactPlain",         Fonts::impact,  juce::Font::plain,                     "DejaVu Sans", "Condensed Bold" },
        { "ImpactBold",          Fonts::impact,  juce::Font::bold,                      "DejaVu Sans", "Condensed Bold" },
    };

    class FontMapping : public testing::TestWithParam<FontCase> {};

    TEST_P (FontMapping, DrawsInTheInstalledFaceAndStyle)
    {
        const auto& c = GetParam();
        // The requested height is passed through unchanged, whatever the mapping.
        const auto font = Fonts::get (c.face, 20.0f, c.styleFlags);

        EXPECT_EQ (font.getTypefaceName(), juce::String (c.family));
        EXPECT_EQ (font.getTypefaceStyle(), juce::String (c.style));
        EXPECT_FLOAT_EQ (font.getHeight(), 20.0f);

        // The typeface really loads: its outline gives the text a width.
        auto typeface = font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), juce::String (c.family));
        EXPECT_EQ (typeface->getStyle(), juce::String (c.style));
        EXPECT_GT (font.getStringWidthFloat ("Vantor"), 10.0f);
    }

    INSTANTIATE_TEST_SUITE_P (Fonts, FontMapping, testing::ValuesIn (fontCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST (Fonts, StyleFlagsStillReadBackFromTheFont)
    {
        const auto font = Fonts::get (Fonts::verdana, 24.0f, juce::Font::bold | juce::Font::italic | juce::Font::underlined);

        // Underline has no typeface style of its own, yet the flag is kept on the font.
        EXPECT_TRUE (font.isBold());
        EXPECT_TRUE (font.isItalic());
        EXPECT_TRUE (font.isUnderlined());
    }

    TEST (Fonts, CondensedFaceIsNarrowerThanTheWideOne)
    {
        const juce::String text ("The quick brown fox");

        // Compares measured widths rather than style names, so the condensed mapping has to show
        // in the outlines.
        EXPECT_LT (Fonts::get (Fonts::segoeUi, 24.0f).getStringWidthFloat (text),
                   Fonts::get (Fonts::verdana, 24.0f).getStringWidthFloat (text));
    }

    TEST (Fonts, DefaultSansSerifIsTheSegoeUiStandIn)
    {
        const auto font = Fonts::defaultSansSerif (36.0f, juce::Font::bold | juce::Font::italic);

        EXPECT_EQ (font, Fonts::get (Fonts::segoeUi, 36.0f, juce::Font::bold | juce::Font::italic));
        // installedFamily resolves a requested name alone, without building a font.
        EXPECT_EQ (Fonts::installedFamily (Fonts::segoeUi), "DejaVu Sans");
    }

    TEST (Fonts, OtherFamiliesStandForThemselves)
    {
        // A family with no mapping comes back as itself, both by name and in a built font.
        EXPECT_EQ (Fonts::installedFamily ("DejaVu Serif"), "DejaVu Serif");
        EXPECT_EQ (Fonts::get ("DejaVu Serif", 12.0f, juce::Font::bold).getTypefaceName(), "DejaVu Serif");
    }
}
