/*
 * Tests the flat look and feel and the inc/dec look and feel by painting single parts into images
 * with drawn and checking pixels. The tests cover the pill colours of a button in each state, a
 * disabled toggled button's text alpha, the text editor's corner radius, the combo box chevron's
 * place and alpha, a label that ignores its border, and the colours of a held inc/dec button.
 * Buttons that get a look and feel attached detach it before the look and feel, a local, is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "lookandfeel/FlatLookAndFeel.h"
#include "text/Fonts.h"
#include "lookandfeel/IncDecLookAndFeel.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
    // The exact colours the tests expect the look and feel to paint.
    const juce::Colour flatDark { 0xFF035180 };
    const juce::Colour orange { 0xFFFF920B };
    const juce::Colour flatText { 0xFF45BAFF };

    struct FlatButtonCase
    {
        const char* name;
        juce::Colour argument;
        bool highlighted, toggledOn, enabled;
        juce::Colour expected;

        friend void PrintTo (const FlatButtonCase& c, std::ostream* os) { *os << c.name; }
    };

    // When enabled, the colour argument is used, and highlighting multiplies its saturation by
    // 1.3; grey has no saturation, so it stays grey. When disabled, the argument is ignored:
    // flatDark when off, orange when toggled on.
    const FlatButtonCase flatButtonCases[] {
        { "UsesTheColourArgument",   juce::Colours::blue, false, false, true,  juce::Colours::blue },
        { "HighlightedIsMoreSaturated", flatDark,         true,  false, true,  flatDark.withMultipliedSaturation (1.3f) },
        { "HighlightedGreyStaysGrey", juce::Colours::grey, true, false, true,  juce::Colours::grey },
        { "DisabledUsesTheButtonColour", juce::Colours::blue, false, false, false, flatDark },
        { "DisabledToggledOnUsesTheOnColour", juce::Colours::blue, false, true, false, orange },
    };

    class FlatButtonBackground : public testing::TestWithParam<FlatButtonCase> {};

    TEST_P (FlatButtonBackground, FillsAPillInTheStateColour)
    {
        const auto& c = GetParam();
        FlatLookAndFeel lookAndFeel;
        juce::TextButton button;
        button.setLookAndFeel (&lookAndFeel);
        button.setSize (100, 31);
        button.setToggleState (c.toggledOn, juce::dontSendNotification);
        button.setEnabled (c.enabled);

        const auto image = drawn (100, 31, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawButtonBackground (g, button, c.argument, c.highlighted, false);
        });

        // The centre of the 100 x 31 pill takes the state colour, while pixel (2, 3) falls outside
        // the rounded end.
        EXPECT_EQ (image.getPixelAt (50, 15), c.expected);
        EXPECT_EQ (image.getPixelAt (2, 3).getAlpha(), 0) << "rounded end, radius 15";
        button.setLookAndFeel (nullptr);
    }

    INSTANTIATE_TEST_SUITE_P (FlatLookAndFeel, FlatButtonBackground, testing::ValuesIn (flatButtonCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST (FlatLookAndFeel, ADisabledToggledButtonDrawsTheOnTextAtFullAlpha)
    {
        FlatLookAndFeel lookAndFeel;
        juce::TextButton button ("HHH");
        button.setLookAndFeel (&lookAndFeel);
        button.setSize (120, 40);
        button.setToggleState (true, juce::dontSendNotification);
        button.setEnabled (false);
        button.setColour (juce::TextButton::textColourOnId, juce::Colours::lime);

        const auto image = drawn (120, 40, [&] (juce::Graphics& g) { lookAndFeel.drawButtonText (g, button, false, false); });
        // More than ten pixels in exact lime means the disabled toggled text is drawn in the on
        // colour with no fading.
        EXPECT_GT (countPixels (image, juce::Colours::lime), 10);
        button.setLookAndFeel (nullptr);
    }

    TEST (FlatLookAndFeel, AFortyPixelEditorHasCornerRadiusTwenty)
    {
        FlatLookAndFeel lookAndFeel;
        juce::TextEditor editor;
        editor.setSize (200, 40);
        editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::blue);

        const auto image = drawn (200, 40, [&] (juce::Graphics& g) { lookAndFeel.fillTextEditorBackground (g, 200, 40, editor); });

        EXPECT_EQ (image.getPixelAt (100, 20), juce::Colours::blue);
        EXPECT_EQ (image.getPixelAt (20, 20), juce::Colours::blue);
        // With height 40 the radius is 20: (3, 3) lies outside the corner arc, while (5, 20) at
        // mid height is inside the half circle.
        EXPECT_EQ (image.getPixelAt (3, 3).getAlpha(), 0) << "inside the corner radius 20";
        EXPECT_EQ (image.getPixelAt (5, 20).getAlpha(), 255) << "the half circle reaches the edge at mid height";
    }

    TEST (FlatLookAndFeel, TheComboChevronIsNinePixelsWideThirteenFromTheRightAndFadesWhenDisabled)
    {
        FlatLookAndFeel lookAndFeel;
        juce::ComboBox box;
        // The background is transparent, and the test takes the extent of every visible pixel to
        // be the chevron's, so the red outline must not be painted.
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
        box.setColour (juce::ComboBox::outlineColourId, juce::Colours::red);

        // Paints the combo box, returns the strongest alpha found, and writes the bounds of all
        // non-transparent pixels into extent.
        auto chevronAlpha = [&] (bool enabled, juce::Rectangle<int>& extent)
        {
            box.setEnabled (enabled);
            const auto image = drawn (120, 30, [&] (juce::Graphics& g) { lookAndFeel.drawComboBox (g, 120, 30, false, 0, 0, 0, 0, box); });
            int strongest = 0;
            extent = {};
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 120; ++x)
                    if (auto alpha = image.getPixelAt (x, y).getAlpha(); alpha > 0)
                    {
                        strongest = juce::jmax (strongest, (int) alpha);
                        extent = extent.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : extent.getUnion ({ x, y, 1, 1 });
                    }
            return strongest;
        };

        juce::Rectangle<int> extent;
        // Enabled, the chevron reaches 0.9 of full alpha and spans from about 22 to 13 pixels from
        // the right edge, nine pixels wide; disabled, it reaches only 0.2.
        EXPECT_EQ (chevronAlpha (true, extent), juce::roundToInt (0.9f * 255));
        EXPECT_NEAR (extent.getX(), 120 - 22, 1);
        EXPECT_NEAR (extent.getRight(), 120 - 13, 1);
        EXPECT_EQ (chevronAlpha (false, extent), juce::roundToInt (0.2f * 255));
    }

    TEST (FlatLookAndFeel, ALabelUsesTheWholeAreaAndNoBorder)
    {
        FlatLookAndFeel lookAndFeel;
        juce::Label label ({}, "HHHHHHHHHHHHHHHHHHHHHHHH");
        label.setLookAndFeel (&lookAndFeel);
        label.setSize (100, 20);
        label.setBorderSize (juce::BorderSize<int> (8));
        label.setColour (juce::Label::textColourId, juce::Colours::red);
        label.setJustificationType (juce::Justification::centredLeft);

        const auto image = drawn (100, 20, [&] (juce::Graphics& g) { lookAndFeel.drawLabel (g, label); });

        auto redInColumns = [&] (int from, int to)
        {
            int count = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = from; x < to; ++x)
                    count += image.getPixelAt (x, y).getRed() > 128 ? 1 : 0;
            return count;
        };
        // The border is 8, yet red text shows in columns 0 to 7, so the label draws over its whole
        // area; its font is half the 20-pixel height.
        EXPECT_GT (redInColumns (0, 8), 0) << "text reaches into what would be the border";
        EXPECT_EQ (lookAndFeel.getLabelFont (label).getHeight(), 10.0f);
        label.setLookAndFeel (nullptr);
    }

    TEST (IncDecLookAndFeel, AHeldButtonShowsOrangeTextWhateverTheOwnerSet)
    {
        IncDecLookAndFeel lookAndFeel;
        juce::TextButton button ("+");
        button.setSize (40, 40);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::lime);
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::lime);

        const auto held = drawn (40, 40, [&] (juce::Graphics& g)
        {
            // The owner sets lime for the on colour, the text and the argument, yet the held
            // button shows orange text and no lime at all.
            lookAndFeel.drawButtonBackground (g, button, juce::Colours::lime, true, true);
            lookAndFeel.drawButtonText (g, button, false, true);
        });
        EXPECT_GT (countPixels (held, orange), 5);
        EXPECT_EQ (countPixels (held, juce::Colours::lime), 0) << "no face, no owner colours";

        const auto idle = drawn (40, 40, [&] (juce::Graphics& g) { lookAndFeel.drawButtonText (g, button, false, false); });
        // When not held, the text is drawn in flatText.
        EXPECT_GT (countPixels (idle, flatText), 5);
        EXPECT_EQ (Fonts::defaultSansSerif (30.0f, juce::Font::bold).getHeight(), 0.75f * 40);
    }
}
