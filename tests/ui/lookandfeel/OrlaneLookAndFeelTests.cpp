/*
 * Checks OrlaneLookAndFeel and the bold and bold-italic label look and feels. Some tests draw into
 * images through the drawn helper and read back pixels; others ask the look and feel for fonts or
 * registered colours directly. Most checks are table-driven: each case struct feeds a TEST_P suite
 * whose instances are named after the case, and PrintTo makes failures print that name. Tests that
 * attach a look and feel to a component set it back to nullptr at the end.
 */
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "lookandfeel/BoldItalicLabelLookAndFeel.h"
#include "lookandfeel/BoldLabelLookAndFeel.h"
#include "text/Fonts.h"
#include "lookandfeel/OrlaneLookAndFeel.h"
#include "lookandfeel/Palette.h"
#include "widgets/SvgButton.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
    // Equal to Palette::backgroundShade3Colour, which the look and feel registers as
    // TextButton::buttonColourId. The expected button fills below are derived from it.
    const juce::Colour widget { 0xFF35444D };
    // Equal to Palette::accentColour. It is expected for toggled or pressed buttons, SvgButton
    // icons and slider value tracks.
    const juce::Colour accent { 0xFF19A9FF };

    // One button state and the colour its background must show. The flags map onto the toggle
    // state, the highlighted and down arguments, and setEnabled.
    struct ButtonStateCase
    {
        const char* name;
        bool toggledOn, highlighted, down, enabled;
        juce::Colour expected;

        friend void PrintTo (const ButtonStateCase& c, std::ostream* os) { *os << c.name; }
    };

    // The colour argument passed when drawing is red and appears in no expected value, so these
    // rows also show the look and feel ignores it. Highlight brightens by 0.1 and disabling then
    // darkens by 0.5, so a highlighted, disabled button expects widget.brighter (0.1f).darker
    // (0.5f). Down alone gives the accent, as toggled on does.
    const ButtonStateCase buttonStateCases[] {
        { "Normal",                false, false, false, true,  widget },
        { "ToggledOn",             true,  false, false, true,  accent },
        { "Down",                  false, false, true,  true,  accent },
        { "Highlighted",           false, true,  false, true,  widget.brighter (0.1f) },
        { "Disabled",              false, false, false, false, widget.darker (0.5f) },
        { "HighlightedAndDisabled", false, true, false, false, widget.brighter (0.1f).darker (0.5f) },
        { "DisabledToggledOn",     true,  false, false, false, accent.darker (0.5f) },
    };

    class OrlaneButtonBackground : public testing::TestWithParam<ButtonStateCase> {};

    TEST_P (OrlaneButtonBackground, FillsTheStateColourWithoutOutline)
    {
        const auto& c = GetParam();
        OrlaneLookAndFeel lookAndFeel;
        juce::TextButton button;
        button.setLookAndFeel (&lookAndFeel);
        button.setSize (60, 30);
        button.setToggleState (c.toggledOn, juce::dontSendNotification);
        // Enablement is read from the component, while highlight and press reach
        // drawButtonBackground as arguments.
        button.setEnabled (c.enabled);

        const auto image = drawn (60, 30, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, c.highlighted, c.down);
        });

        // (30, 15) is the centre of the 60 by 30 button.
        EXPECT_EQ (image.getPixelAt (30, 15), c.expected);
        // Column 1 is where a stroked outline would land, so it must still be the plain fill.
        EXPECT_EQ (image.getPixelAt (1, 15), c.expected) << "no outline at the edge";
        // A fully transparent top-left pixel shows the corners are rounded rather than square.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
        // Detaches before lookAndFeel goes out of scope, so the button never refers to a destroyed
        // look and feel.
        button.setLookAndFeel (nullptr);
    }

    // The lambda names each instance after its case, such as Normal or DisabledToggledOn.
    INSTANTIATE_TEST_SUITE_P (OrlaneLookAndFeel, OrlaneButtonBackground, testing::ValuesIn (buttonStateCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    /** The text of a button drawn big, in distinct off and on text colours. */
    juce::Image drawButtonText (juce::LookAndFeel_V4& lookAndFeel, bool toggledOn, bool down)
    {
        // "HHH" gives solid vertical strokes, so the drawn text covers enough pixels to count.
        juce::TextButton button ("HHH");
        button.setLookAndFeel (&lookAndFeel);
        button.setSize (120, 40);
        button.setToggleState (toggledOn, juce::dontSendNotification);
        // Red and lime appear nowhere else in the image, so counting them tells which text colour
        // the look and feel picked.
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
        button.setColour (juce::TextButton::textColourOnId, juce::Colours::lime);

        // The highlighted argument is always false; only the toggle state and down vary.
        auto image = drawn (120, 40, [&] (juce::Graphics& g) { lookAndFeel.drawButtonText (g, button, false, down); });
        button.setLookAndFeel (nullptr);
        return image;
    }

    TEST (OrlaneLookAndFeel, AToggledButtonKeepsTheOffTextColourUntilPressed)
    {
        OrlaneLookAndFeel lookAndFeel;

        // Toggled on but not pressed: the text must be all red, the off colour, with no lime.
        const auto toggled = drawButtonText (lookAndFeel, true, false);
        EXPECT_GT (countPixels (toggled, juce::Colours::red), 20);
        EXPECT_EQ (countPixels (toggled, juce::Colours::lime), 0);

        // Pressed but not toggled: the on colour is used instead.
        const auto pressed = drawButtonText (lookAndFeel, false, true);
        EXPECT_GT (countPixels (pressed, juce::Colours::lime), 20);
        EXPECT_EQ (countPixels (pressed, juce::Colours::red), 0);
    }

    TEST (BoldItalicLabelLookAndFeel, ButtonTextIsAlwaysTheOnColourAndStartsTenPixelsIn)
    {
        BoldItalicLabelLookAndFeel lookAndFeel;
        // Neither toggled nor pressed, yet the text must be lime. This look and feel uses
        // textColourOnId whatever the state.
        const auto image = drawButtonText (lookAndFeel, false, false);

        EXPECT_GT (countPixels (image, juce::Colours::lime), 20);
        EXPECT_EQ (countPixels (image, juce::Colours::red), 0);

        // Scans every row of the leftmost ten columns. ASSERT stops at the first painted pixel and
        // reports its x,y.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
    }

    // A font source and the height and style flags the font must come out with.
    struct FontCase
    {
        const char* name;
        // A factory rather than a font, so each look and feel is built when the test runs, not
        // while this static table is initialised.
        std::function<juce::Font()> font;
        float height;
        int styleFlags;

        friend void PrintTo (const FontCase& c, std::ostream* os) { *os << c.name; }
    };

    // Asks a freshly built look and feel for a text button's font. The height is passed straight
    // through and the button itself stays unsized.
    template <typename LookAndFeel>
    juce::Font buttonFont (int height)
    {
        LookAndFeel lookAndFeel;
        juce::TextButton button;
        return lookAndFeel.getTextButtonFont (button, height);
    }

    // Sizes the label to the height, since getLabelFont receives only the label.
    template <typename LookAndFeel>
    juce::Font labelFont (int height)
    {
        LookAndFeel lookAndFeel;
        juce::Label label;
        label.setSize (100, height);
        return lookAndFeel.getLabelFont (label);
    }

    // The expected heights follow the height given. An OrlaneLookAndFeel button 40 high gets 38, a
    // BoldItalicLabelLookAndFeel button gets 20 at 40 and 24 at 90, and every label 30 high gets
    // 15. Only the style flags tell the three label look and feels apart.
    const FontCase fontCases[] {
        { "TextButton",           [] { return buttonFont<OrlaneLookAndFeel> (40); },          38.0f, juce::Font::plain },
        { "BoldItalicTextButton", [] { return buttonFont<BoldItalicLabelLookAndFeel> (40); }, 20.0f, juce::Font::bold },
        { "BoldItalicTallButton", [] { return buttonFont<BoldItalicLabelLookAndFeel> (90); }, 24.0f, juce::Font::bold },
        { "PopupMenu",            [] { OrlaneLookAndFeel lookAndFeel; return lookAndFeel.getPopupMenuFont(); }, 20.0f, juce::Font::bold },
        { "Label",                [] { return labelFont<OrlaneLookAndFeel> (30); },           15.0f, juce::Font::plain },
        { "BoldLabel",            [] { return labelFont<BoldLabelLookAndFeel> (30); },        15.0f, juce::Font::bold },
        { "BoldItalicLabel",      [] { return labelFont<BoldItalicLabelLookAndFeel> (30); },  15.0f, juce::Font::bold | juce::Font::italic },
    };

    class OrlaneFonts : public testing::TestWithParam<FontCase> {};

    TEST_P (OrlaneFonts, AreTheDefaultSansSerifFaceAtTheirHeightAndStyle)
    {
        const auto& c = GetParam();
        const auto font = c.font();

        // The height is checked on its own, so a failure names it, before the full equality with
        // the project's default sans-serif font.
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
        EXPECT_EQ (font, Fonts::defaultSansSerif (c.height, c.styleFlags));
    }

    INSTANTIATE_TEST_SUITE_P (OrlaneLookAndFeel, OrlaneFonts, testing::ValuesIn (fontCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST (OrlaneLookAndFeel, TheDefaultSansSerifFaceKeepsItsStyleThroughTheFontMapping)
    {
        OrlaneLookAndFeel lookAndFeel;
        // A request by the generic default sans-serif name in bold italic must come back as the
        // typeface Fonts::defaultSansSerif would choose for that style, matching in both name and
        // style.
        const juce::Font requested (juce::Font::getDefaultSansSerifFontName(), 20.0f, juce::Font::bold | juce::Font::italic);
        const auto expected = Fonts::defaultSansSerif (20.0f, juce::Font::bold | juce::Font::italic);

        auto typeface = lookAndFeel.getTypefaceForFont (requested);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), expected.getTypefaceName());
        EXPECT_EQ (typeface->getStyle(), expected.getTypefaceStyle());

        // A request naming Fonts::segoeUi in plain style must keep the plain style of the default
        // face.
        auto plain = lookAndFeel.getTypefaceForFont (juce::Font (Fonts::segoeUi, 20.0f, juce::Font::plain));
        EXPECT_EQ (plain->getStyle(), Fonts::defaultSansSerif (20.0f).getTypefaceStyle());
    }

    TEST (OrlaneLookAndFeel, RegistersTheIconColoursAndTheSchemeColours)
    {
        OrlaneLookAndFeel lookAndFeel;

        // The icon colours are the accent and the value Palette calls flatOrangeColour, registered
        // alongside the standard JUCE ids.
        EXPECT_EQ (lookAndFeel.findColour (SvgButton::iconColourId), accent);
        EXPECT_EQ (lookAndFeel.findColour (SvgButton::iconOnColourId), juce::Colour (0xFFFF920B));
        EXPECT_EQ (lookAndFeel.findColour (juce::TextButton::buttonColourId), widget);
        EXPECT_EQ (lookAndFeel.findColour (juce::Slider::thumbColourId), juce::Colour (0xFFFF920B));
        // Labels get a fully transparent background by default.
        EXPECT_EQ (lookAndFeel.findColour (juce::Label::backgroundColourId).getAlpha(), 0);
    }

    struct MenuItemCase
    {
        const char* name;
        bool active, highlighted;
        // Decides whether red is passed as the item's own text colour.
        bool ownColour;
        juce::Colour fill;      // at the item's left edge, where no text is
        juce::Colour text;      // the solid text colour
    };

    // An active highlighted item fills with the value of Palette::lightAccentColour. An inactive
    // one gets no fill and white text at half alpha. A supplied text colour survives the
    // highlight.
    const MenuItemCase menuItemCases[] {
        { "HighlightedActive",   true,  true,  false, juce::Colour (0xFF64C5FF), juce::Colours::white },
        { "HighlightedInactive", false, true,  false, juce::Colours::transparentBlack, juce::Colours::white.withAlpha (0.5f) },
        { "OwnColourHighlighted", true, true,  true,  juce::Colour (0xFF64C5FF), juce::Colours::red },
    };

    class OrlaneMenuItem : public testing::TestWithParam<MenuItemCase> {};

    TEST_P (OrlaneMenuItem, FillsOnlyActiveHighlightsAndKeepsTheItemsTextColour)
    {
        const auto& c = GetParam();
        OrlaneLookAndFeel lookAndFeel;
        const auto red = juce::Colours::red;

        const auto image = drawn (200, 30, [&] (juce::Graphics& g)
        {
            // The arguments in order are area, not a separator, active, highlighted, not ticked,
            // no submenu, text, no shortcut, no icon, then the optional text colour.
            lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, c.active, c.highlighted, false, false,
                                           "HHHHHH", {}, nullptr, c.ownColour ? &red : nullptr);
        });

        // (2, 2) lies left of the text, so it shows the fill alone.
        EXPECT_EQ (image.getPixelAt (2, 2), c.fill);

        // Fully covered text pixels show the text colour over the fill.
        const auto solidText = c.fill.overlaidWith (c.text);
        // Counts pixels within 3 of the expected blend in every channel, and more than 10 means
        // the text colour is present. For the inactive case, transparent overlaid with half-alpha
        // white stays half-alpha white.
        int matching = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                // Half-transparent pixels lose a little to premultiplied storage.
                auto near = [] (int a, int b) { return std::abs (a - b) <= 3; };
                matching += near (pixel.getAlpha(), solidText.getAlpha()) && near (pixel.getRed(), solidText.getRed())
                             && near (pixel.getGreen(), solidText.getGreen()) && near (pixel.getBlue(), solidText.getBlue()) ? 1 : 0;
            }
        EXPECT_GT (matching, 10);
    }

    INSTANTIATE_TEST_SUITE_P (OrlaneLookAndFeel, OrlaneMenuItem, testing::ValuesIn (menuItemCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST (OrlaneLookAndFeel, ATickedMenuItemShowsADotOneThirdOfTheIconColumnWide)
    {
        OrlaneLookAndFeel lookAndFeel;
        // Item 200 x 40: reduced by 1 and 5, the font column is round(38 / 1.3) = 29 px wide from x = 6.
        const auto image = drawn (200, 40, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 40 }, false, true, false, true, false, {}, {}, nullptr, nullptr);
        });

        // Grows covered to the bounding box of every pixel more than half opaque in the left 60
        // columns, where the tick column lies.
        juce::Rectangle<int> covered;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                    covered = covered.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : covered.getUnion ({ x, y, 1, 1 });

        // 29 / 3 is integer division, giving 9 px with 2 px of slack. The centre x is expected
        // near 6 + 14 = 20 and the centre y at the item's middle, 20.
        EXPECT_NEAR (covered.getWidth(), 29 / 3, 2);
        EXPECT_NEAR (covered.getHeight(), covered.getWidth(), 1) << "a round dot, not a tick mark";
        EXPECT_NEAR (covered.getCentreX(), 6 + 29 / 2, 2);
        EXPECT_NEAR (covered.getCentreY(), 20, 2);
    }

    TEST (OrlaneLookAndFeel, AComboBoxChevronStaysWhiteWhenDisabled)
    {
        OrlaneLookAndFeel lookAndFeel;
        juce::ComboBox box;
        box.setEnabled (false);

        const auto image = drawn (100, 30, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawComboBox (g, 100, 30, false, 0, 0, 0, 0, box);
        });

        // (20, 15) must show the value of Palette::backgroundShades[1] even though the box is
        // disabled.
        EXPECT_EQ (image.getPixelAt (20, 15), juce::Colour (0xFF273740));
        EXPECT_GT (countPixels (image, juce::Colours::white), 0) << "the chevron";
    }

    TEST (OrlaneLookAndFeel, ALabelBeingEditedShowsOnlyItsRoundedBackground)
    {
        OrlaneLookAndFeel lookAndFeel;
        TestWindow window;
        juce::Label label ({}, "HHHH");
        label.setLookAndFeel (&lookAndFeel);
        label.setColour (juce::Label::backgroundColourId, juce::Colours::blue);
        label.setColour (juce::Label::textColourId, juce::Colours::red);
        label.setEditable (true);
        window.add (label, { 0, 0, 120, 40 });

        const auto shown = label.createComponentSnapshot (label.getLocalBounds(), false);
        // Before editing, the label paints its red text.
        EXPECT_GT (countPixels (shown, juce::Colours::red), 10);

        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setVisible (false); // its text is its own; the label underneath is what is checked
        const auto editing = label.createComponentSnapshot (label.getLocalBounds(), false);
        // While the editor is open, the label paints no text, only its blue background. Its
        // top-left corner is not opaque because that background is rounded.
        EXPECT_EQ (countPixels (editing, juce::Colours::red), 0);
        EXPECT_EQ (editing.getPixelAt (60, 20), juce::Colours::blue);
        EXPECT_EQ (editing.getPixelAt (0, 0).getAlpha() < 255, true);

        // The editor draws no background and no outline of its own.
        const auto editorImage = drawn (80, 30, [&] (juce::Graphics& g)
        {
            lookAndFeel.fillTextEditorBackground (g, 80, 30, *editor);
            lookAndFeel.drawTextEditorOutline (g, 80, 30, *editor);
        });
        // All 80 × 30 = 2400 pixels must stay transparent black.
        EXPECT_EQ (countPixels (editorImage, juce::Colours::transparentBlack), 80 * 30);
        // Passing true discards the edit, so the label keeps "HHHH".
        label.hideEditor (true);
        label.setLookAndFeel (nullptr);
    }

    TEST (OrlaneLookAndFeel, ABarSliderAtItsMinimumDrawsOutlineAndFillButNoValueBar)
    {
        OrlaneLookAndFeel lookAndFeel;
        juce::Slider slider (juce::Slider::LinearBar, juce::Slider::NoTextBox);
        slider.setLookAndFeel (&lookAndFeel);

        const auto image = drawn (100, 30, [&] (juce::Graphics& g)
        {
            // Slider position 0 in a range of 0 to 100 puts the value at the minimum.
            lookAndFeel.drawLinearSlider (g, 0, 0, 100, 30, 0.0f, 0.0f, 100.0f, juce::Slider::LinearBar, slider);
        });

        // The bar's body is filled with the orange registered as Slider::thumbColourId.
        EXPECT_EQ (image.getPixelAt (50, 15), juce::Colour (0xFFFF920B)) << "thumb-coloured fill";
        EXPECT_EQ (countPixels (image, accent), 0) << "no value bar";
        slider.setLookAndFeel (nullptr);
    }

    TEST (OrlaneLookAndFeel, ATwoValueSliderDrawsPointersButNoRoundThumb)
    {
        OrlaneLookAndFeel lookAndFeel;
        juce::Slider single (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        juce::Slider twoValue (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
        // Only the two-value slider gets red as its thumb colour, so red pixels can come only from
        // its pointers.
        twoValue.setColour (juce::Slider::thumbColourId, juce::Colours::red);
        for (auto* slider : { &single, &twoValue })
        {
            slider->setLookAndFeel (&lookAndFeel);
            slider->setSize (200, 40); // the thumb's size follows the slider's height
        }

        auto draw = [&] (juce::Slider& slider)
        {
            return drawn (200, 40, [&] (juce::Graphics& g)
            {
                // The arguments are sliderPos 150, minSliderPos 50 and maxSliderPos 150. The
                // single slider's value sits at x 150, and the two-value range spans x 50 to 150,
                // so x 100 lies in the value track for both.
                lookAndFeel.drawLinearSlider (g, 0, 0, 200, 40, 150.0f, 50.0f, 150.0f, slider.getSliderStyle(), slider);
            });
        };

        const auto singleImage = draw (single);
        // The track is 6 px wide (y 17 to 23), the thumb 12 px across (y 14 to 26).
        EXPECT_EQ (singleImage.getPixelAt (150, 15), accent) << "round thumb above the track";
        // At x 180, past the value, only the background track shows.
        EXPECT_EQ (singleImage.getPixelAt (180, 20), Palette::darkPurpleColour) << "background track";
        EXPECT_EQ (singleImage.getPixelAt (100, 20), accent) << "value track";

        const auto twoValueImage = draw (twoValue);
        // Where the single slider has its round thumb, the two-value slider leaves the pixel
        // empty.
        EXPECT_EQ (twoValueImage.getPixelAt (150, 15).getAlpha(), 0);
        EXPECT_GT (countPixels (twoValueImage, juce::Colours::red), 10) << "the pointers";
        EXPECT_EQ (twoValueImage.getPixelAt (100, 20), accent) << "value track between the two values";
        single.setLookAndFeel (nullptr);
        twoValue.setLookAndFeel (nullptr);
    }
}
