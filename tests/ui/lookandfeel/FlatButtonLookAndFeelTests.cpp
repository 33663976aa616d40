/*
 * Tests the flat button look and feel: the text button font, and the divider drawn at a connected
 * right edge. The font cases follow six tenths of the button height capped at 15: 50 and 25 give
 * 15, 20 gives 12, 10 gives 6. A height of 0 gives 0.1 rather than zero.
 */
#include <gtest/gtest.h>

#include "lookandfeel/FlatButtonLookAndFeel.h"
#include "text/Fonts.h"

using namespace vantor;

namespace
{
    struct FontHeightCase
    {
        int buttonHeight;
        float fontHeight;
    };

    class FlatButtonFont : public testing::TestWithParam<FontHeightCase> {};

    TEST_P (FlatButtonFont, IsBoldVerdanaAtSixTenthsOfTheHeightUpToFifteen)
    {
        FlatButtonLookAndFeel lookAndFeel;
        juce::TextButton button ("OK");
        const auto font = lookAndFeel.getTextButtonFont (button, GetParam().buttonHeight);

        EXPECT_FLOAT_EQ (font.getHeight(), GetParam().fontHeight);
        EXPECT_TRUE (font.isBold());
        EXPECT_EQ (font.getTypefaceName(), Fonts::installedFamily (Fonts::verdana));
    }

    INSTANTIATE_TEST_SUITE_P (FlatButtonLookAndFeel, FlatButtonFont,
                              testing::Values (FontHeightCase { 50, 15.0f }, FontHeightCase { 25, 15.0f },
                                               FontHeightCase { 20, 12.0f }, FontHeightCase { 10, 6.0f },
                                               FontHeightCase { 0, 0.1f }));

    // Paints a button with the look and feel into a snapshot and detaches the look and feel before
    // returning, so the button never refers to it while it is being destroyed.
    juce::Image drawButton (bool connectedOnRight, int width, int height)
    {
        FlatButtonLookAndFeel lookAndFeel;
        juce::TextButton button;
        button.setLookAndFeel (&lookAndFeel);
        button.setBounds (0, 0, width, height);

        if (connectedOnRight)
            button.setConnectedEdges (juce::Button::ConnectedOnRight);

        auto image = button.createComponentSnapshot (button.getLocalBounds(), false);
        button.setLookAndFeel (nullptr);
        return image;
    }

    bool isWhite (juce::Colour colour)
    {
        // Only exactly opaque white counts.
        return colour.getARGB() == 0xFFFFFFFF;
    }

    TEST (FlatButtonLookAndFeel, ConnectedButtonShowsAShortWhiteDividerAtItsRightEdge)
    {
        // With height 80, the middle quarter runs 20 rows from row 30, so rows 30, 40 and 49 are
        // white. Rows 28 and 51 are not, and neither is column 118, so the divider is one pixel
        // wide.
        const auto image = drawButton (true, 120, 80);

        // Middle quarter of the height: rows 30 to 49 of the right-most column.
        EXPECT_TRUE (isWhite (image.getPixelAt (119, 30)));
        EXPECT_TRUE (isWhite (image.getPixelAt (119, 40)));
        EXPECT_TRUE (isWhite (image.getPixelAt (119, 49)));
        EXPECT_FALSE (isWhite (image.getPixelAt (119, 28)));
        EXPECT_FALSE (isWhite (image.getPixelAt (119, 51)));
        EXPECT_FALSE (isWhite (image.getPixelAt (118, 40)));
    }

    TEST (FlatButtonLookAndFeel, UnconnectedButtonHasNoFaceAndNoDivider)
    {
        const auto image = drawButton (false, 120, 80);

        // Without a connected edge, both edge columns stay fully transparent in all 80 rows: no
        // face and no divider.
        for (int y = 0; y < 80; ++y)
        {
            EXPECT_EQ (image.getPixelAt (119, y).getAlpha(), 0) << "row " << y;
            EXPECT_EQ (image.getPixelAt (0, y).getAlpha(), 0) << "row " << y;
        }
    }
}
