/*
 * Tests SvgButton's state colours, its second icon, its scaling and its click handling, along with
 * the layout of AddButtonComponent and the look of Divider. Icons are painted into images through
 * paint, which passes chosen highlight and press flags straight to paintButton, so each state is
 * drawn without mouse input. The colour helper gives each button the same normal and toggled-on
 * colours and a 40 by 40 size, so pixel 20, 20 lies inside a filled square icon. One parameterised
 * test walks the state table and names each case after its row.
 */
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "icons/Icons.h"
#include "widgets/AddButtonComponent.h"
#include "widgets/Divider.h"
#include "widgets/SvgButton.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
    // A square that fills its whole view box, and one with a hole (wound the other way) for the
    // toggled-on state.
    const char square[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><path d="M0 0 H10 V10 H0 Z"/></svg>)";
    // The inner square is wound the other way, so it stays unfilled. It is a 2 by 2 hole in the 10
    // by 10 box, which scales to x and y 16 to 24 at 40 by 40 and so covers pixel 20, 20.
    const char dot[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><path d="M0 0 H10 V10 H0 Z M4 4 V6 H6 V4 Z"/></svg>)";
    // An icon with no shapes, used to show that an empty second icon is replaced by the first.
    const char empty[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"></svg>)";

    const juce::Colour normal { 0xFF336699 };
    const juce::Colour on { 0xFFFF920B };

    juce::Image paint (SvgButton& button, bool highlighted, bool down)
    {
        return drawn (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g) { button.paintButton (g, highlighted, down); });
    }

    void colour (SvgButton& button)
    {
        button.setColour (SvgButton::iconColourId, normal);
        button.setColour (SvgButton::iconOnColourId, on);
        button.setSize (40, 40);
    }

    struct IconStateCase
    {
        const char* name;
        bool toggledOn, clickingToggles, highlighted, down, enabled, parentEnabled;
        juce::Colour expected;

        friend void PrintTo (const IconStateCase& c, std::ostream* os) { *os << c.name; }
    };

    // Holding the button down shows the on colour only when clicking does not toggle; a toggling
    // button keeps the normal colour while held and shows on once it is toggled. Being disabled
    // wins over being toggled on, and a disabled parent darkens the icon just as a disabled button
    // does.
    const IconStateCase iconStateCases[] {
        { "Normal",                    false, false, false, false, true,  true,  normal },
        { "HeldDown",                  false, false, false, true,  true,  true,  on },
        { "HeldDownTogglingButton",    false, true,  false, true,  true,  true,  normal },
        { "ToggledOn",                 true,  true,  false, false, true,  true,  on },
        { "Highlighted",               false, false, true,  false, true,  true,  normal.brighter (0.1f) },
        { "Disabled",                  true,  false, false, false, false, true,  normal.darker (0.4f) },
        { "InsideADisabledParent",     false, false, false, false, true,  false, normal.darker (0.4f) },
    };

    class SvgButtonColour : public testing::TestWithParam<IconStateCase> {};

    TEST_P (SvgButtonColour, FillsTheIconInTheStateColour)
    {
        const auto& c = GetParam();
        juce::Component parent;
        // The size passed leaves out the string's closing zero.
        SvgButton button (square, sizeof (square) - 1);
        colour (button);
        parent.addAndMakeVisible (button);
        parent.setEnabled (c.parentEnabled);
        button.setEnabled (c.enabled);
        button.setClickingTogglesState (c.clickingToggles);
        // The toggle is set without notification, so no listener runs during setup.
        button.setToggleState (c.toggledOn, juce::dontSendNotification);

        EXPECT_EQ (paint (button, c.highlighted, c.down).getPixelAt (20, 20), c.expected);
    }

    INSTANTIATE_TEST_SUITE_P (SvgButton, SvgButtonColour, testing::ValuesIn (iconStateCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST (SvgButton, ToggledOnShowsTheSecondIconAndAnEmptyOneFallsBackToTheFirst)
    {
        SvgButton withSecond (square, sizeof (square) - 1, dot, sizeof (dot) - 1);
        SvgButton withEmptySecond (square, sizeof (square) - 1, empty, sizeof (empty) - 1);
        colour (withSecond);
        colour (withEmptySecond);
        withSecond.setToggleState (true, juce::dontSendNotification);
        withEmptySecond.setToggleState (true, juce::dontSendNotification);

        // The hole in the second icon leaves pixel 20, 20 transparent. The empty second icon falls
        // back to the first, which is drawn fully in the on colour.
        EXPECT_EQ (paint (withSecond, false, false).getPixelAt (20, 20).getAlpha(), 0) << "the hole of the second icon";
        EXPECT_EQ (paint (withEmptySecond, false, false).getPixelAt (20, 20), on);
    }

    TEST (SvgButton, KeepsTheIconsProportionsCentred)
    {
        SvgButton button (square, sizeof (square) - 1);
        colour (button);
        // In an 80 by 40 button the square icon is scaled to 40 by 40 and centred over x 20 to 59,
        // so x 10 and x 70 stay empty.
        button.setSize (80, 40);
        const auto image = paint (button, false, false);

        EXPECT_EQ (image.getPixelAt (40, 20), normal);
        EXPECT_EQ (image.getPixelAt (10, 20).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (70, 20).getAlpha(), 0);
    }

    TEST (SvgButton, APressThatTurnsIntoADragStillClicksOnRelease)
    {
        TestWindow window;
        InputDriver input (window.top);
        SvgButton button (square, sizeof (square) - 1);
        window.add (button, { 10, 10, 40, 40 });
        int clicks = 0, drags = 0;
        button.onClick = [&] { ++clicks; };
        button.onDrag = [&] (const juce::MouseEvent&) { ++drags; };

        // The stroke runs from 30, 30 through 100, 100 to 300, 300: each of the two moves reports
        // a drag, and the release still counts as one click.
        input.stroke ({ { 30, 30 }, { 100, 100 }, { 300, 300 } });

        EXPECT_EQ (drags, 2);
        EXPECT_EQ (clicks, 1);
    }

    TEST (SvgButton, EveryIconOfTheProgramHasAnOutline)
    {
        for (auto icon : { Icons::trophy, Icons::compress, Icons::hand, Icons::magnifier, Icons::plusCircle })
        {
            SvgButton button (icon.text, icon.size);
            colour (button);
            // More than 100 pixels in the normal colour show that each icon draws something
            // visible at 40 by 40.
            EXPECT_GT (countPixels (paint (button, false, false), normal), 100);
        }
    }

    TEST (AddButtonComponent, PlacesATwentyPixelIconThreeFromTheRightAndReportsClicks)
    {
        TestWindow window;
        InputDriver input (window.top);
        AddButtonComponent add;
        int clicks = 0;
        add.onClick = [&] { ++clicks; };
        window.add (add, { 0, 0, 200, 24 });

        auto* button = add.getChildComponent (0);
        ASSERT_NE (button, nullptr);
        // In a holder 200 wide, the icon is 20 wide and its right edge sits 3 pixels in: 200 - 20
        // - 3 = 177.
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (177, 0, 20, 24));
        EXPECT_EQ (button->findColour (SvgButton::iconColourId), on);

        // 187, 12 is the centre of the icon.
        input.click ({ 187, 12 });
        EXPECT_EQ (clicks, 1);

        add.setSize (10, 24);
        // At width 10 the icon shrinks to the holder's width and keeps the 3 pixel margin, so it
        // starts at 10 - 10 - 3 = -3.
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (-3, 0, 10, 24));
    }

    TEST (Divider, LooksTheSameWhateverItsToggleState)
    {
        Divider divider;
        EXPECT_EQ (divider.getName(), "Divider");
        // A new divider starts at 200 by 10 without being sized.
        EXPECT_EQ (divider.getBounds(), juce::Rectangle<int> (0, 0, 200, 10));

        auto image = [&] (bool toggled)
        {
            divider.setToggleState (toggled, juce::dontSendNotification);
            return drawn (200, 10, [&] (juce::Graphics& g) { divider.paintButton (g, false, false); });
        };
        const auto off = image (false), onImage = image (true);

        // The middle row holds the line colour and the corner stays clear. Sampling every seventh
        // pixel of row 5 then shows that both toggle states draw the same.
        EXPECT_EQ (off.getPixelAt (100, 5), juce::Colour (0xFFFF920B));
        EXPECT_EQ (off.getPixelAt (0, 0).getAlpha(), 0);
        for (int x = 0; x < 200; x += 7)
            EXPECT_EQ (off.getPixelAt (x, 5), onImage.getPixelAt (x, 5));
    }
}
