/*
 * Tests FlatTextEditor: its font sizing, where its editor is placed, how edits are committed or
 * dropped, and how it paints. The fixture puts a 200 by 30 field in a focused test window and
 * records every text passed to onTextChanged, so tests can check both the committed text and
 * whether the callback ran. Editing tests first click into the field, which selects its text, then
 * type and end with Return, Escape or a focus change. Each of these hands the keyboard focus back
 * to the window's content.
 */
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "widgets/FlatTextEditor.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
    class FlatTextEditorWindow : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Every reported text is appended, so an empty list means no commit was reported.
            field.onTextChanged = [this] (const juce::String& text) { reported.add (text); };
            window.add (field, { 100, 100, 200, 30 });
            ASSERT_TRUE (window.focus());
        }

        /** Clicks into the field, as a user does to start typing. */
        void clickIntoField()
        {
            const auto centre = field.getBounds().getCentre().toFloat();
            input.click (centre);
            // The focus change from the click passes through the message loop, and waiting for it
            // makes sure typed keys reach the inner editor.
            pumpMessagesUntil ([this] { return field.getEditor().hasKeyboardFocus (true); }, 3000);
        }

        void type (const juce::String& text)
        {
            for (auto c : text)
                input.key (juce::KeyPress (c, {}, c));
        }

        TestWindow window;
        InputDriver input { window.top };
        FlatTextEditor field { juce::Colours::blue, juce::Colours::white };
        juce::StringArray reported;
    };

    TEST (FlatTextEditor, ALongTextShrinksTheFontByStepsToItsSmallestSize)
    {
        FlatTextEditor field (juce::Colours::blue, juce::Colours::white);
        field.setSize (100, 30);
        // With a short or empty text the font height is 0.666 of the field height, which is 19.98
        // for 30.
        EXPECT_FLOAT_EQ (field.getEditor().getFont().getHeight(), 30 * 0.666f);

        field.setText ("A rather long sequence name that never fits");
        // A long text shrinks in steps of 0.9 down to a floor of 0.666 times 0.9 to the fifth,
        // about 0.3933 of the height, or 11.80 for 30.
        EXPECT_NEAR (field.getEditor().getFont().getHeight(), 30 * 0.39326634f, 1.0e-4f);

        field.setText ("7");
        EXPECT_FLOAT_EQ (field.getEditor().getFont().getHeight(), 30 * 0.666f);
        EXPECT_TRUE (field.getEditor().getFont().isBold());
    }

    TEST (FlatTextEditor, AMediumTextStopsShrinkingOnceItFits)
    {
        FlatTextEditor field (juce::Colours::blue, juce::Colours::white);
        field.setSize (100, 30);
        field.setText ("Sequence 12");

        const auto font = field.getEditor().getFont();
        // The text has to fit within the field width less half the editor's height.
        const auto limit = 100.0f - (float) (field.getEditor().getHeight() / 2);
        EXPECT_LT (font.getHeight(), 30 * 0.666f);
        EXPECT_LE (font.getStringWidthFloat ("Sequence 12"), limit);
        // One step larger, at the height divided by 0.9, the text would come within 10 pixels of
        // the limit, so shrinking stopped close to where the text fits.
        EXPECT_GT (font.withHeight (font.getHeight() / 0.9f).getStringWidthFloat ("Sequence 12"), limit - 10.0f);

        // The editor sits on the text's height, raised by an eighth of it.
        const auto height = (int) (1.25f * font.getHeight());
        // For example, a font height of 16 gives an editor 20 high at y (30 - 20) / 2 - 20 / 8 = 5
        // - 2 = 3.
        EXPECT_EQ (field.getEditor().getBounds(), juce::Rectangle<int> (0, (30 - height) / 2 - height / 8, 100, height));
    }

    TEST_F (FlatTextEditorWindow, ReturnWithANewTextCommitsReportsAndHandsTheFocusBack)
    {
        clickIntoField();
        type ("42");
        input.key (juce::KeyPress (juce::KeyPress::returnKey));

        EXPECT_EQ (reported, juce::StringArray ("42"));
        EXPECT_EQ (field.getText(), "42");
        EXPECT_TRUE (window.content.hasKeyboardFocus (false));
        // After the commit the caret is back at the start of the text.
        EXPECT_EQ (field.getEditor().getCaretPosition(), 0);
    }

    TEST_F (FlatTextEditorWindow, ClickingIntoTheFieldSelectsAllSoTypingReplacesIt)
    {
        field.setText ("Old");
        clickIntoField();
        // The click selects all three characters, so the typed text replaces the old one.
        EXPECT_EQ (field.getEditor().getHighlightedRegion(), juce::Range<int> (0, 3));

        type ("New");
        input.key (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (reported, juce::StringArray ("New"));
    }

    TEST_F (FlatTextEditorWindow, EscapeRestoresTheCommittedTextWithoutCallback)
    {
        field.setText ("Kept");
        clickIntoField();
        type ("Dropped");
        input.key (juce::KeyPress (juce::KeyPress::escapeKey));
        // One pass of posted messages lets the restore and the focus handback finish.
        pumpPostedMessagesOnce();

        EXPECT_EQ (field.getEditor().getText(), "Kept");
        EXPECT_TRUE (reported.isEmpty());
        EXPECT_TRUE (window.content.hasKeyboardFocus (false));
    }

    TEST_F (FlatTextEditorWindow, ReturnWithAnUnchangedTextOnlyHandsTheFocusBack)
    {
        field.setText ("Same");
        clickIntoField();
        input.key (juce::KeyPress (juce::KeyPress::returnKey));

        EXPECT_TRUE (reported.isEmpty());
        EXPECT_TRUE (window.content.hasKeyboardFocus (false));
    }

    TEST_F (FlatTextEditorWindow, FocusLossCommitsAnEdit)
    {
        clickIntoField();
        type ("9");
        // Moving the focus to the content ends the edit, and one pass of posted messages delivers
        // the commit.
        window.content.grabKeyboardFocus();
        pumpPostedMessagesOnce();

        EXPECT_EQ (reported, juce::StringArray ("9"));
    }

    TEST_F (FlatTextEditorWindow, SetTextWithTheCurrentTextOnlyHandsTheFocusBack)
    {
        field.setText ("Same");
        clickIntoField();
        const auto font = field.getEditor().getFont();

        // Setting the same text while editing keeps the font and reports nothing, but still gives
        // the focus back to the content.
        field.setText ("Same");
        EXPECT_TRUE (window.content.hasKeyboardFocus (false));
        EXPECT_EQ (field.getEditor().getFont(), font);
        EXPECT_TRUE (reported.isEmpty());
    }

    TEST (FlatTextEditor, PaintsAPillInItsFillColour)
    {
        FlatTextEditor field (juce::Colours::blue, juce::Colours::white);
        field.setSize (100, 30);
        // The image starts cleared to transparent, so any pixel the paint does not touch keeps
        // alpha 0.
        juce::Image image (juce::Image::ARGB, 100, 30, true);
        {
            juce::Graphics g (image);
            field.paint (g);
        }
        EXPECT_EQ (image.getPixelAt (50, 2), juce::Colours::blue);
        // The corner pixel stays transparent because the pill's ends are rounded.
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    }
}
