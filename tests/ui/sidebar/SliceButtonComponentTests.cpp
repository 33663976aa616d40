/*
 * Tests SliceButtonComponent rows on their own: eye clicks and eye drags, name clicks, delayed
 * remove, icon layout, name editing and colour. In the fixture the rows report visibility requests
 * through onVisibility, logged as "ids show/hide". A plain click only asks for the change and
 * leaves the eye as it was. A drag across several rows' eyes switches each crossed eye at once and
 * sends a single request on release. A component that is not a row sits below the rows, so drags
 * can cross it.
 */
#include <gtest/gtest.h>

#include "UiTestHelpers.h"
#include "WindowTestSupport.h"
#include "lookandfeel/Palette.h"
#include "sidebar/SliceButtonComponent.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
using IdList = juce::Array<juce::int64>;

/** Four slice rows (ids 1 to 4) 30 px high one below the other, eyes open on rows 2 and 4, and a
    plain component (not a row) below them; every eye request is logged. */
class RowFixture : public testing::Test
{
protected:
    RowFixture()
    {
        // The parent fills 200 x 200 of the window, so row and eye coordinates inside it match
        // window coordinates.
        window.add (parent, { 0, 0, 200, 200 });
        for (int i = 0; i < 4; ++i)
        {
            auto& row = *rows.add (std::make_unique<SliceButtonComponent> ("Slice Button"));
            // The component ID is the row's id, 1 to 4, which appears in the logged requests.
            row.setComponentID (juce::String (i + 1));
            // The fold button is hidden, so the eye sits in the leftmost 25-px slot at x 5, as in
            // the EyeOnly layout case; eye() targets x 12 inside it.
            row.showFoldButton (false);
            // Odd indices open their eye, so rows 2 and 4 start open: "-o-o".
            row.setEyeOpen (i % 2 == 1);
            row.onVisibility = [this] (const IdList& ids, bool visible) { requests.add (describe (ids, visible)); };
            parent.addAndMakeVisible (row);
            // Rows are laid out 30 px apart, matching the 30-px step in eye().
            row.setBounds (0, i * 30, 200, 30);
        }
        parent.addAndMakeVisible (notARow);
        // The plain button covers y 120 to 150, directly below row 4.
        notARow.setBounds (0, 120, 200, 30);
    }

    static juce::String describe (const IdList& ids, bool visible)
    {
        juce::StringArray texts;
        for (auto id : ids)
            texts.add (juce::String (id));
        // For example, ids { 1, 2, 3 } with visible true give "1,2,3 show".
        return texts.joinIntoString (",") + (visible ? " show" : " hide");
    }

    /** The centre of a row's eye, in window coordinates. */
    juce::Point<float> eye (int index) { return juce::Point<float> (12.0f, 15.0f + 30.0f * (float) index); }

    juce::String eyes()
    {
        juce::String text;
        for (auto* row : rows)
            text << (row->isEyeOpen() ? "o" : "-");
        return text;
    }

    TestWindow window { 300, 300 };
    juce::Component parent;
    juce::OwnedArray<SliceButtonComponent> rows;
    juce::TextButton notARow { "+" };
    InputDriver mouse { window.top };
    juce::StringArray requests;
};

TEST_F (RowFixture, PlainClickAsksForTheOppositeAndKeepsShowingTheOldState)
{
    // Row 2's open eye asks to hide, but the eyes still read "-o-o": the row waits for its owner
    // to set the new state.
    mouse.click (eye (1));
    EXPECT_EQ (requests.joinIntoString ("|"), "2 hide");
    EXPECT_EQ (eyes(), "-o-o");

    mouse.click (eye (0));
    EXPECT_EQ (requests[1], "1 show");
    EXPECT_EQ (eyes(), "-o-o");
}

TEST_F (RowFixture, DragAcrossEyesSwitchesThemAllInOneRequest)
{
    // The press lands on row 1's closed eye, so the drag's target state is open.
    mouse.press (eye (0));
    for (int i : { 0, 1, 2 })
        mouse.drag (eye (i).translated (2.0f, 0.0f));
    EXPECT_EQ (eyes(), "oooo") << "each crossed eye shows the new state at once";
    // Leaving the eyes and releasing does not add rows; one request lists every crossed row,
    // including row 2, which was already open.
    mouse.drag (eye (2).translated (80.0f, 0.0f));
    mouse.release (eye (2).translated (80.0f, 0.0f));

    EXPECT_EQ (requests.joinIntoString ("|"), "1,2,3 show");
    EXPECT_EQ (eyes(), "oooo");
}

TEST_F (RowFixture, DragWhoseFirstEventMissesItsOwnEyeAsksForWhatTheEyesShowed)
{
    // The gesture starts on the closed eye of row 1, but the first drag event arrives over row 3.
    mouse.press (eye (0));
    // The first drag event lands on row 3's closed eye, so the request is to show. Row 1 is never
    // crossed and stays closed.
    mouse.drag (eye (2));
    mouse.drag (eye (3));
    EXPECT_EQ (eyes(), "-ooo");
    mouse.release (eye (3));

    // Row 4 was already open but was crossed, so it is still listed.
    EXPECT_EQ (requests.joinIntoString ("|"), "3,4 show");
    EXPECT_EQ (eyes(), "-ooo") << "the eye the gesture started on was not crossed";
}

TEST_F (RowFixture, DragOverOtherComponentsAndUnlaidEyesCollectsNothingThere)
{
    // This row is added hidden and never laid out, and it shares the fixture's logger, so a stray
    // request from it would show up as id 9.
    auto& unlaid = *rows.add (std::make_unique<SliceButtonComponent> ("Slice Button"));
    unlaid.setComponentID ("9");
    unlaid.onVisibility = rows[0]->onVisibility;
    parent.addChildComponent (unlaid);

    mouse.press (eye (1));
    mouse.drag (eye (1).translated (0.0f, 2.0f));
    // (12, 135) lies over the plain button below the rows, which adds nothing to the request.
    mouse.drag ({ 12.0f, 135.0f });
    mouse.release ({ 12.0f, 135.0f });

    EXPECT_EQ (requests.joinIntoString ("|"), "2 hide");
}

TEST_F (RowFixture, NameClickSelectsUnlessDraggedOrDisabled)
{
    auto& row = *rows[0];
    int clicks = 0;
    row.onClick = [&clicks] { ++clicks; };

    // x 100 hits row 1's name button, away from the eye.
    mouse.click ({ 100.0f, 15.0f });
    EXPECT_TRUE (row.isSelected());
    EXPECT_EQ (clicks, 1);

    mouse.press ({ 100.0f, 15.0f });
    // Dragging the name 40 px turns the press into a drag, so no click is reported.
    mouse.drag ({ 140.0f, 15.0f });
    mouse.release ({ 140.0f, 15.0f });
    EXPECT_TRUE (row.isSelected());
    EXPECT_EQ (clicks, 1);

    // A disabled name ignores clicks; the row keeps its earlier selection and onClick is not
    // called.
    row.setNameEnabled (false);
    mouse.click ({ 100.0f, 15.0f });
    EXPECT_TRUE (row.isSelected());
    EXPECT_EQ (clicks, 1);
}

TEST_F (RowFixture, DoubleClickRunsTheSingleClickFirst)
{
    auto& row = *rows[0];
    juce::StringArray calls;
    row.onClick = [&calls] { calls.add ("click"); };
    row.onDoubleClick = [&calls] { calls.add ("double"); };

    auto& peer = window.peer();
    // Raw peer events with explicit timestamps, 20 ms apart, make the down/up/down/up sequence a
    // double click independent of real time.
    const auto time = juce::Time::currentTimeMillis() + 5000;
    const juce::Point<float> where (100.0f, 15.0f);
    const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
    for (int i = 0; i < 4; ++i)
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, i % 2 == 0 ? down : juce::ModifierKeys(),
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time + 20 * i);

    // The first click still runs onClick; the second press reports only the double click.
    EXPECT_EQ (calls.joinIntoString (" "), "click double");
}

TEST_F (RowFixture, RemoveIsReportedOnALaterTurnOfTheMessageLoop)
{
    auto& row = *rows[0];
    int removed = 0;
    row.onRemove = [&removed] { ++removed; };
    row.showRemoveButton (true);

    // The row sits at (0, 0) in a parent at (0, 0), so the button's bounds are also window
    // coordinates.
    mouse.click (row.getRemoveButton().getBounds().getCentre().toFloat());
    // The click alone does not report the removal; it arrives only after posted messages are
    // pumped.
    EXPECT_EQ (removed, 0);
    pumpPostedMessages();
    EXPECT_EQ (removed, 1);
}

struct LayoutCase
{
    const char* name;
    int width;
    // Which of the four icons each case shows.
    bool eye, remove, handle, fold;
    juce::Rectangle<int> eyeBounds, removeBounds, handleBounds, foldBounds, label;

    friend void PrintTo (const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

// Icons are 15 x 20 inside 25-px slots, inset by 5. The eye's slot comes off the left end; remove,
// handle and fold slots come off the right end in that order. At width 200 that puts remove at
// 180, handle at 155 and fold at 130, leaving the label 25 to 125.
const LayoutCase layoutCases[] {
    { "AllIcons",  200, true,  true,  true,  true,  { 5, 5, 15, 20 }, { 180, 5, 15, 20 }, { 155, 5, 15, 20 }, { 130, 5, 15, 20 }, { 25, 0, 100, 30 } },
    { "EyeOnly",   200, true,  false, false, false, { 5, 5, 15, 20 }, {}, {}, {}, { 25, 0, 175, 30 } },
    { "NoEye",     200, false, true,  false, false, {}, { 180, 5, 15, 20 }, {}, {}, { 0, 0, 175, 30 } },
    { "TooNarrow", 60,  true,  true,  true,  true,  { 5, 5, 15, 20 }, { 40, 5, 15, 20 }, { 30, 5, 0, 20 }, { 30, 5, 0, 20 }, { 25, 0, 0, 30 } },
};

class RowLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P (RowLayout, CutsIconSlotsFromBothEnds)
{
    const auto& c = GetParam();
    SliceButtonComponent row ("Header");
    row.setSize (c.width, 30);
    row.showVisibilityButton (c.eye);
    row.showRemoveButton (c.remove);
    row.showDragHandle (c.handle);
    row.showFoldButton (c.fold);

    // Hidden buttons count as an empty rectangle, so any bounds they keep while hidden do not
    // affect the comparison.
    const auto boundsIfShown = [] (const juce::Component& button) { return button.isVisible() ? button.getBounds() : juce::Rectangle<int>(); };
    EXPECT_EQ (boundsIfShown (row.getVisibilityButton()), c.eyeBounds);
    EXPECT_EQ (boundsIfShown (row.getRemoveButton()), c.removeBounds);
    EXPECT_EQ (boundsIfShown (row.getDragHandle()), c.handleBounds);
    EXPECT_EQ (boundsIfShown (row.getFoldButton()), c.foldBounds);
    EXPECT_EQ (row.getNameLabel().getBounds(), c.label);
}

INSTANTIATE_TEST_SUITE_P (Row, RowLayout, testing::ValuesIn (layoutCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (Row, ShowsItsComponentNameUntilNamedAndFollowsTheModelAfterAnEdit)
{
    SliceButtonComponent row ("Sequence Button");
    // Until setItemName is called, the item name is the component's name.
    EXPECT_EQ (row.getItemName(), "Sequence Button");

    row.setItemName ("Intro");
    juce::String renamed;
    row.onRename = [&renamed] (const juce::String& text) { renamed = text; };
    row.getNameLabel().setText ("Chorus", juce::sendNotificationSync);
    EXPECT_EQ (renamed, "Chorus");

    // The model forgot the rename (undo) and names the row as before.
    row.setItemName ("Intro");
    EXPECT_EQ (row.getItemName(), "Intro");
    EXPECT_EQ (row.getName(), "Intro");
}

TEST (Row, NameButtonTakesTheRowColour)
{
    SliceButtonComponent row ("Slice Button");
    // The name button's colour follows the row's backgroundColourId, with a default of
    // Palette::backgroundShade3Colour.
    EXPECT_EQ (row.getNameButton().findColour (juce::TextButton::buttonColourId), Palette::backgroundShade3Colour);
    row.setColour (SliceButtonComponent::backgroundColourId, juce::Colours::red);
    EXPECT_EQ (row.getNameButton().findColour (juce::TextButton::buttonColourId), juce::Colours::red);
}
} // namespace
