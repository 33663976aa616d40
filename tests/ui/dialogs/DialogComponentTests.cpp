/*
 * Tests DialogComponent by finding its labels, viewport and text buttons by type. The tests check
 * the title and message fonts and the fixed 800 x 450 layout with a 90-px button band at the
 * bottom. They check that buttons are placed from the right with connected edges, that every size
 * stays non-negative when the dialog is made small, and that a long message scrolls in whole 30-px
 * lines. Further tests cover the dialog's own desktop window and its centring, and the painting:
 * the fill comes from the default look and feel with a fallback, a line marks the band, and the
 * title stands out from the fill.
 */
#include <gtest/gtest.h>

#include "dialogs/DialogComponent.h"
#include "text/Fonts.h"
#include "UiTestHelpers.h"

#include <cmath>

using namespace vantor;

namespace
{
    // Gathers the dialog's children by type in the order findAll returns them; title() and
    // message() take the first two labels, and at() throws if fewer were found.
    struct DialogParts
    {
        explicit DialogParts (DialogComponent& dialog)
            : labels (findAll<juce::Label> (dialog)),
              viewport (findAll<juce::Viewport> (dialog).at (0)),
              buttons (findAll<juce::TextButton> (dialog))
        {
        }

        juce::Label& title() const   { return *labels.at (0); }
        juce::Label& message() const { return *labels.at (1); }

        std::vector<juce::Label*> labels; // the title, then the message inside the viewport
        juce::Viewport* viewport;
        std::vector<juce::TextButton*> buttons;
    };

    // Packs the four connected-edge queries into juce::Button's flag bits so a test can compare
    // all four at once; 0 means free on every side.
    int connectedEdges (const juce::Button& button)
    {
        return (button.isConnectedOnLeft()   ? juce::Button::ConnectedOnLeft   : 0)
             | (button.isConnectedOnRight()  ? juce::Button::ConnectedOnRight  : 0)
             | (button.isConnectedOnTop()    ? juce::Button::ConnectedOnTop    : 0)
             | (button.isConnectedOnBottom() ? juce::Button::ConnectedOnBottom : 0);
    }

    // A button's expected width is its text width in the bold 15-pt Fonts::verdana face plus the
    // button height, so at height 50 it is the text width plus 50.
    int widthToFit (juce::TextButton& button, int height)
    {
        return Fonts::get (Fonts::verdana, 15.0f, juce::Font::bold).getStringWidth (button.getButtonText()) + height;
    }

    TEST (DialogComponent, ShowsTitleAndMessageInTheirFonts)
    {
        DialogComponent dialog ("Oh no! Load error...", "I couldn't read that file.", { "Ok" });
        DialogParts parts (dialog);

        ASSERT_EQ (parts.labels.size(), 2u);
        EXPECT_EQ (parts.title().getText(), "Oh no! Load error...");
        EXPECT_EQ (parts.message().getText(), "I couldn't read that file.");
        EXPECT_EQ (parts.title().getFont(), Fonts::defaultSansSerif (36.0f, juce::Font::bold | juce::Font::italic));
        EXPECT_EQ (parts.message().getFont(), Fonts::get (Fonts::verdana, 24.0f));
        EXPECT_EQ (parts.message().getJustificationType(), juce::Justification::topLeft);
        // The message label is the viewport's viewed component, which is why it can be taller than
        // the viewport and scroll.
        EXPECT_EQ (parts.viewport->getViewedComponent(), &parts.message());
    }

    TEST (DialogComponent, TwoButtonsPutTheFirstAtTheRightUnconnected)
    {
        DialogComponent dialog ("Title", "Message", { "OK", "Cancel" });
        DialogParts parts (dialog);

        ASSERT_EQ (parts.buttons.size(), 2u);
        auto& ok = *parts.buttons[0];
        auto& cancel = *parts.buttons[1];

        EXPECT_EQ (ok.getButtonText(), "OK");
        // The first button's right edge is free; each later button is connected on its right to
        // the one before it.
        EXPECT_EQ (connectedEdges (ok), 0);
        EXPECT_EQ (cancel.getButtonText(), "Cancel");
        EXPECT_EQ (connectedEdges (cancel), (int) juce::Button::ConnectedOnRight);

        // 800 x 450: content from x 25 to 775, buttons 20 px into the 90-px band at the bottom.
        EXPECT_EQ (ok.getBounds(), juce::Rectangle<int> (775 - widthToFit (ok, 50), 380, widthToFit (ok, 50), 50));
        // Cancel sits directly left of OK, with no gap between them.
        EXPECT_EQ (cancel.getRight(), ok.getX());
        // withX(0) leaves out Cancel's x, which depends on OK's width, and checks only its y,
        // width and height.
        EXPECT_EQ (cancel.getBounds().withX (0), juce::Rectangle<int> (0, 380, widthToFit (cancel, 50), 50));
    }

    TEST (DialogComponent, LaysOutTitleAndMessageAreas)
    {
        DialogComponent dialog ("Title", "One line", { "OK" });
        DialogParts parts (dialog);

        EXPECT_EQ (dialog.getBounds().getWidth(), 800);
        EXPECT_EQ (dialog.getBounds().getHeight(), 450);
        // The title is 100 px high across the content from x 25 to 775, and the viewport follows
        // it for 230 px, down to y 330.
        EXPECT_EQ (parts.title().getBounds(), juce::Rectangle<int> (25, 0, 750, 100));
        EXPECT_EQ (parts.viewport->getBounds(), juce::Rectangle<int> (25, 100, 750, 230));
        // One line of message is 30 px high, and the label is as wide as the viewport less its
        // scroll bar.
        EXPECT_EQ (parts.message().getBounds(),
                   juce::Rectangle<int> (0, 0, 750 - parts.viewport->getScrollBarThickness(), 30));
    }

    TEST (DialogComponent, SmallSizesNeverGoNegative)
    {
        DialogComponent dialog ("Title", "Message", { "OK", "Cancel" });
        DialogParts parts (dialog);

        // At 40 x 120 the 25-px insets on each side would leave -10 px of width, which is clamped
        // to 0; the viewport has no height left below the 100-px title, and every button collapses
        // to zero size at (25, 120).
        dialog.setSize (40, 120);
        EXPECT_EQ (parts.title().getBounds(), juce::Rectangle<int> (25, 0, 0, 100));
        EXPECT_EQ (parts.viewport->getBounds(), juce::Rectangle<int> (25, 100, 0, 0));

        for (auto* button : parts.buttons)
            EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (25, 120, 0, 0));
    }

    TEST (DialogComponent, OnlyTheFirstTextKeepsAFreeRightEdge)
    {
        // Only a button whose text equals the first button's text keeps a free right edge, so the
        // second "Yes" is also unconnected.
        DialogComponent dialog ("Title", "Message", { "Yes", "No", "Yes", "Later" });
        DialogParts parts (dialog);

        ASSERT_EQ (parts.buttons.size(), 4u);
        EXPECT_EQ (connectedEdges (*parts.buttons[0]), 0);
        EXPECT_EQ (connectedEdges (*parts.buttons[1]), (int) juce::Button::ConnectedOnRight);
        EXPECT_EQ (connectedEdges (*parts.buttons[2]), 0); // a repeat of the first text
        EXPECT_EQ (connectedEdges (*parts.buttons[3]), (int) juce::Button::ConnectedOnRight);

        // Each button's right edge meets the left edge of the one before it, so the row runs from
        // right to left.
        for (size_t i = 1; i < parts.buttons.size(); ++i)
            EXPECT_EQ (parts.buttons[i]->getRight(), parts.buttons[i - 1]->getX()) << "button " << i;
    }

    TEST (DialogComponent, ButtonsNeverLeaveTheContentArea)
    {
        // Each 100-character text is wider than the 750-px content area.
        const juce::String wide (juce::String::repeatedString ("Wide ", 20));
        DialogComponent dialog ("Title", "Message", { wide, wide, wide });
        DialogParts parts (dialog);

        // The first button is clamped to fill the whole area from 25 to 775; the rest shrink to
        // zero width and never start left of x 25.
        EXPECT_EQ (parts.buttons[0]->getRight(), 775);
        EXPECT_EQ (parts.buttons[0]->getX(), 25); // the first takes all the room there is
        EXPECT_EQ (parts.buttons[1]->getWidth(), 0);
        EXPECT_EQ (parts.buttons[2]->getWidth(), 0);
        EXPECT_GE (parts.buttons[2]->getX(), 25);
    }

    TEST (DialogComponent, EmptyButtonListHasNoButtons)
    {
        DialogComponent dialog ("Title", "Message", {});

        EXPECT_TRUE (findAll<juce::TextButton> (dialog).empty());
        // With no buttons the viewport still ends at 230 px high; the band is not given to the
        // message.
        EXPECT_EQ (DialogParts (dialog).viewport->getHeight(), 230);
    }

    TEST (DialogComponent, LongMessageScrollsWithoutShrinking)
    {
        const auto message = juce::String::repeatedString ("This message is far too long for one dialog. ", 60);
        DialogComponent dialog ("Title", message, { "OK" });
        DialogParts parts (dialog);
        auto& label = parts.message();

        // The label grows in whole 30-px lines, beyond the viewport's height, rather than
        // shrinking its text.
        EXPECT_GT (label.getHeight(), parts.viewport->getHeight());
        EXPECT_EQ (label.getHeight() % 30, 0);
        EXPECT_GT (label.getHeight() / 30, 8);
        // A minimum horizontal scale of 1 means the text is never squeezed sideways, and the font
        // stays at 24 px.
        EXPECT_FLOAT_EQ (label.getMinimumHorizontalScale(), 1.0f);
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 24.0f);
        EXPECT_TRUE (parts.viewport->getVerticalScrollBar().isVisible());
        EXPECT_FALSE (parts.viewport->getHorizontalScrollBar().isVisible());

        // A request to scroll past the end is clamped to the label height less the viewport
        // height.
        parts.viewport->setViewPosition (0, label.getHeight());
        EXPECT_EQ (parts.viewport->getViewPositionY(), label.getHeight() - parts.viewport->getHeight());
    }

    TEST (DialogComponent, LineCountFollowsTheTextLayout)
    {
        DialogComponent dialog ("Title", "First line\nSecond line\nThird line", { "OK" });
        // The three lines separated by \n take 30 px each, giving 90.
        EXPECT_EQ (DialogParts (dialog).message().getHeight(), 90);
    }

    TEST (DialogComponent, IsItsOwnTemporaryDesktopWindowCentredOnTheScreen)
    {
        DialogComponent dialog ("Title", "Message", { "OK" });

        // The dialog is on the desktop straight after construction, as its own temporary window
        // with a drop shadow and a taskbar entry, no title bar and no resizing.
        ASSERT_TRUE (dialog.isOnDesktop());
        const auto flags = dialog.getPeer()->getStyleFlags();
        EXPECT_NE (flags & juce::ComponentPeer::windowAppearsOnTaskbar, 0);
        EXPECT_NE (flags & juce::ComponentPeer::windowIsTemporary, 0);
        EXPECT_NE (flags & juce::ComponentPeer::windowHasDropShadow, 0);
        EXPECT_EQ (flags & juce::ComponentPeer::windowHasTitleBar, 0);
        EXPECT_EQ (flags & juce::ComponentPeer::windowIsResizable, 0);
        // The dialog's centre is the centre of the monitor area it belongs to.
        EXPECT_EQ (dialog.getBounds().getCentre(), dialog.getParentMonitorArea().getCentre());
    }

    class DialogPaint : public testing::Test
    {
    protected:
        // The global default look and feel is reset after each test so that it does not point at
        // the fixture's member once the fixture is destroyed.
        void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

        static juce::Colour pixel (DialogComponent& dialog, int x, int y)
        {
            // Renders the whole dialog into an image and reads one pixel of it.
            return dialog.createComponentSnapshot (dialog.getLocalBounds(), false).getPixelAt (x, y);
        }

        juce::LookAndFeel_V4 defaultLookAndFeel;
    };

    TEST_F (DialogPaint, FillsWithTheDefaultLookAndFeelsDialogColour)
    {
        // Fill colour set in the default look and feel; every paint test compares pixels against
        // it.
        const juce::Colour programFill (0xFF035180);
        defaultLookAndFeel.setColour (DialogComponent::backgroundColourId, programFill);
        juce::LookAndFeel::setDefaultLookAndFeel (&defaultLookAndFeel);

        DialogComponent dialog ("Title", "Message", { "OK" });
        // Neither the dialog's own colour nor its own look and feel's counts.
        dialog.setColour (DialogComponent::backgroundColourId, juce::Colours::red);
        dialog.getLookAndFeel().setColour (DialogComponent::backgroundColourId, juce::Colours::green);

        // Both the top-left and bottom-right corners show the default look and feel's colour.
        EXPECT_EQ (pixel (dialog, 5, 5), programFill);
        EXPECT_EQ (pixel (dialog, 795, 445), programFill);
    }

    TEST_F (DialogPaint, FallsBackToItsWindowBackgroundAndDrawsTheBandLine)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&defaultLookAndFeel);
        DialogComponent dialog ("Title", "Message", { "OK" });
        // With no dialog colour set in the default look and feel, the fill falls back to this
        // window background colour.
        const auto own = dialog.findColour (juce::ResizableWindow::backgroundColourId);

        EXPECT_EQ (pixel (dialog, 5, 5), own);

        const juce::Colour programFill (0xFF035180);
        // Setting the colour after construction still shows in the next snapshot, so the colour is
        // looked up when the dialog paints.
        defaultLookAndFeel.setColour (DialogComponent::backgroundColourId, programFill);
        // y 360 is 450 - 90, the top of the button band, where a 1-px line in the window
        // background colour runs across the full width; rows 359 and 361 still show the fill.
        EXPECT_EQ (pixel (dialog, 5, 359), programFill);
        EXPECT_EQ (pixel (dialog, 5, 360), own);
        EXPECT_EQ (pixel (dialog, 795, 360), own);
        EXPECT_EQ (pixel (dialog, 5, 361), programFill);
    }

    /** The contrast ratio of two opaque colours, from their relative luminances. */
    double contrastRatio (juce::Colour a, juce::Colour b)
    {
        // Each channel is scaled to 0 to 1 and linearised (divided by 12.92 up to 0.03928,
        // otherwise the 2.4-power curve), then weighted into a luminance.
        const auto luminance = [] (juce::Colour c)
        {
            const auto linear = [] (juce::uint8 channel)
            {
                const auto v = channel / 255.0;
                return v <= 0.03928 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
        };
        const auto la = luminance (a), lb = luminance (b);
        // The lighter luminance plus 0.05 over the darker plus 0.05 runs from 1 for equal colours
        // to 1.05 / 0.05 = 21 for white against black.
        return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
    }

    // The title is read against the program's dialog blue: its strongest pixels must stand out
    // from the fill as plainly as readable text does.
    TEST_F (DialogPaint, TheTitleStandsOutFromTheDialogColour)
    {
        const juce::Colour programFill (0xFF035180);
        defaultLookAndFeel.setColour (DialogComponent::backgroundColourId, programFill);
        juce::LookAndFeel::setDefaultLookAndFeel (&defaultLookAndFeel);

        DialogComponent dialog ("Oh no! Load error...", "Message", { "OK" });
        const auto title = DialogParts (dialog).title().getBounds();
        const auto snapshot = dialog.createComponentSnapshot (dialog.getLocalBounds(), false);

        // Starts at 1, the ratio of a colour with itself, and keeps the largest ratio found over
        // every pixel in the title's bounds.
        double strongest = 1.0;
        for (int y = title.getY(); y < title.getBottom(); ++y)
            for (int x = title.getX(); x < title.getRight(); ++x)
                strongest = juce::jmax (strongest, contrastRatio (snapshot.getPixelAt (x, y), programFill));

        EXPECT_GE (strongest, 4.5);
    }
}
