/*
 * Tests ViewListComponent, which shows one entry per view, each holding one screen list per screen
 * of the setup and one row per slice. The tests cover eye clicks, Shift ranges from an anchor, eye
 * drags, folding, renames, selection, reordering, and making rows only while they are in sight.
 * Entry heights animate, so after most actions the tests wait for the desktop animator before
 * measuring. Helpers reach a row through view index, screen id and slice id, and results are read
 * from the model's view contents and the undo description.
 */
#include <gtest/gtest.h>

#include "PanelTestModel.h"
#include "UiTestHelpers.h"
#include "WindowTestSupport.h"
#include "sidebar/ViewListComponent.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
/** The view list in a window, registered with a model whose setup has screen 1 (slices 11 to
    15) and screen 2 (slices 21 and 22), and two views: "All" (folded) and the active and shown
    "New View 2". */
class ViewListTest : public testing::Test, protected PanelTestModel
{
protected:
    ViewListTest()
    {
        // Slice ids follow makeScreen: 11 to 15 on screen 1, and 21 and 22 on screen 2.
        setScreens ({ makeScreen (1, 5), makeScreen (2, 2) });
        window.add (list, { 0, 0, 200, 0 });
        appModel.addUpdateableComponent (&list);
        // The view added here is the one the first test expects to be active and unfolded, with
        // "All" folded.
        appModel.views.addView (false);
        // Waits for the fold animations to end so heights are final, then clears the history so
        // only the test's edits appear in it.
        settle();
        undo().clearUndoHistory();
    }

    /** Lets the entries' height animations finish. */
    static void settle()
    {
        // Gives up after 3000 ms.
        pumpMessagesUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }, 3000);
    }

    juce::int64 viewId (int index) { return appModel.views.getViewIds()[index]; }
    SingleViewListComponent& entry (int index) { return *list.findEntry (viewId (index)); }
    ScreenListComponent& screen (int entryIndex, juce::int64 screenId) { return *entry (entryIndex).findScreen (screenId); }
    SliceButtonComponent& slice (int entryIndex, juce::int64 sliceId)
    {
        // The screen id is found as sliceId / 10, which fits ids such as 13 → 1. For screen 100's
        // slice 1150 it would give 115, so rows of that screen are reached through madeRow
        // instead.
        return *screen (entryIndex, sliceId / 10).findSliceRow (sliceId);
    }

    juce::Point<float> centreOf (juce::Component& component)
    {
        return window.top.getLocalPoint (&component, component.getLocalBounds().getCentre()).toFloat();
    }

    void clickEye (SliceButtonComponent& row, juce::ModifierKeys keys = {})
    {
        mouse.click (centreOf (row.getVisibilityButton()), keys);
        settle();
    }

    /** The row of a slice if the screen has made it, without asking for it. */
    static SliceButtonComponent* madeRow (ScreenListComponent& screenEntry, juce::int64 sliceId)
    {
        auto& rows = screenEntry.getSliceList().getDrawer();
        // Rows carry their slice id as component ID, so a direct child lookup finds an existing
        // row without asking the screen to create one.
        return dynamic_cast<SliceButtonComponent*> (rows.findChildWithID (juce::String (sliceId)));
    }

    static int countMadeRows (ScreenListComponent& screenEntry)
    {
        int count = 0;
        for (auto* child : screenEntry.getSliceList().getDrawer().getChildren())
            count += dynamic_cast<SliceButtonComponent*> (child) != nullptr ? 1 : 0;
        return count;
    }

    static juce::String ids (const juce::Array<juce::int64>& list)
    {
        juce::StringArray texts;
        for (auto id : list)
            texts.add (juce::String (id));
        return texts.joinIntoString (",");
    }

    juce::String slicesOf (int index) { return ids (appModel.views.getView (viewId (index)).slices); }
    juce::String screensOf (int index) { return ids (appModel.views.getView (viewId (index)).screens); }

    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
    TestWindow window { 300, 900 };
    ViewListComponent list;
    InputDriver mouse { window.top };
};

TEST_F (ViewListTest, EachViewShowsItsScreensAndSlices)
{
    EXPECT_EQ (entry (0).getHeader().getItemName(), "All");
    EXPECT_EQ (entry (1).getHeader().getItemName(), "New View 2");
    EXPECT_TRUE (entry (1).getHeader().isSelected());
    EXPECT_FALSE (entry (0).getHeader().isSelected());
    EXPECT_EQ (screen (0, 1).getHeader().getItemName(), "Screen 1");
    EXPECT_EQ (slice (0, 12).getItemName(), "Slice 12");
    EXPECT_TRUE (slice (0, 12).isEyeOpen());
    // A screen is its 40-px header plus 30 px per slice: 40 + 5 x 30 = 190.
    EXPECT_EQ (screen (0, 1).getHeight(), 40 + 5 * 30);
    // The view header is 50 px, screen 1 is 190, and screen 2 is 40 + 2 x 30 = 100.
    EXPECT_EQ (entry (1).getHeight(), 50 + 190 + 100);
    EXPECT_EQ (entry (0).getHeight(), 50) << "adding a view hid the others";
    EXPECT_EQ (slice (0, 11).getX(), 10) << "slices are indented";
}

TEST_F (ViewListTest, TheFirstViewCanBeNeitherRemovedRenamedNorDropOnTop)
{
    EXPECT_FALSE (entry (0).getHeader().getRemoveButton().isVisible());
    EXPECT_FALSE (entry (0).getHeader().getDragHandle().isVisible());
    EXPECT_TRUE (entry (1).getHeader().getRemoveButton().isVisible());
    EXPECT_TRUE (entry (1).getHeader().getDragHandle().isVisible());

    // A double click opens the name editor only on views after the first.
    entry (0).getHeader().onDoubleClick();
    EXPECT_FALSE (entry (0).getHeader().getNameLabel().isBeingEdited());
    entry (1).getHeader().onDoubleClick();
    EXPECT_TRUE (entry (1).getHeader().getNameLabel().isBeingEdited());
    // Closes the editor and discards its text, so no rename is made.
    entry (1).getHeader().getNameLabel().hideEditor (true);

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::altModifier;
    // An Alt drop at y 5, above the first entry, still copies the view, but the copy is placed
    // below "All".
    list.itemDragMove ({ {}, &entry (1), { 100, 5 } });
    list.itemDropped ({ {}, &entry (1), { 100, 5 } });
    juce::ModifierKeys::currentModifiers = {};
    settle();

    EXPECT_EQ (undo().getUndoDescription(), "Copy View");
    EXPECT_EQ (appModel.views.getView (viewId (0)).name, "All") << "nothing lands above the first view";
}

TEST_F (ViewListTest, ShiftClickTogglesTheRangeFromTheAnchorAcrossScreens)
{
    // Hiding 13 also sets the anchor for the next Shift+click.
    clickEye (slice (1, 13));
    EXPECT_EQ (slicesOf (1), "11,12,14,15,21,22");

    // Slice 21 is open, so the click asks to hide. Every slice from the anchor to 21 in setup
    // order (13, 14, 15, 21) is hidden, in one transaction.
    clickEye (slice (1, 21), shift);
    EXPECT_EQ (slicesOf (1), "11,12,22") << "13 to 21 in setup order take the state the second click asked for";
    EXPECT_EQ (undo().getUndoDescription(), "Set Screen/Slice Visibility");

    // The range used the anchor up: the next Shift+click toggles one slice.
    clickEye (slice (1, 11), shift);
    // The anchor is used up, so only slice 11 is toggled.
    EXPECT_EQ (slicesOf (1), "12,22");
}

TEST_F (ViewListTest, ShiftClickOnAScreenWithASliceAnchorTogglesOnlyTheScreen)
{
    clickEye (slice (1, 12));
    // With a slice as the anchor, Shift+click on a screen header toggles only screen 2. The view's
    // slice list is unchanged except for the earlier hidden 12.
    clickEye (screen (1, 2).getHeader(), shift);

    EXPECT_EQ (screensOf (1), "1");
    EXPECT_EQ (slicesOf (1), "11,13,14,15,21,22");
    EXPECT_FALSE (screen (1, 2).getHeader().isEyeOpen());
    EXPECT_FALSE (slice (1, 21).isEyeOpen()) << "a screen outside the view shows every slice closed";
}

TEST_F (ViewListTest, DraggingAcrossFiveEyesFromAHiddenSliceShowsThemAllInOneEdit)
{
    // Every slice except 11 is visible, so the drag starts from a closed eye and its target is
    // open.
    appModel.views.setVisibleItems (viewId (1), { 1, 2 }, { 12, 13, 14, 15, 21, 22 });
    undo().clearUndoHistory();
    auto* firstRow = &slice (1, 11);
    EXPECT_FALSE (slice (1, 11).isEyeOpen());

    mouse.press (centreOf (slice (1, 11).getVisibilityButton()));
    for (juce::int64 id = 11; id <= 15; ++id)
        mouse.drag (centreOf (slice (1, id).getVisibilityButton()).translated (1.0f, 0.0f));
    mouse.release (centreOf (slice (1, 15).getVisibilityButton()));
    settle();

    // The shown slice is appended to the end of the view's list, after the others.
    EXPECT_EQ (slicesOf (1), "12,13,14,15,21,22,11");
    EXPECT_EQ (undo().getUndoDescription(), "Set Screen/Slice Visibility");
    undo().undo();
    EXPECT_EQ (slicesOf (1), "12,13,14,15,21,22") << "one transaction";
    EXPECT_EQ (&slice (1, 11), firstRow) << "an eye edit keeps the rows";
}

TEST_F (ViewListTest, AltClickOnTheAddButtonMakesAViewWithoutSlices)
{
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::altModifier;
    // onClick is called directly with Alt set globally, because the button reads the modifiers
    // when handling the click.
    list.getAddButton().onClick();
    juce::ModifierKeys::currentModifiers = {};
    settle();

    ASSERT_EQ (appModel.views.getViewIds().size(), 3);
    // The new view lists both screens but no slices, so its slice eyes show closed.
    EXPECT_EQ (screensOf (2), "1,2");
    EXPECT_EQ (slicesOf (2), "");
    EXPECT_FALSE (slice (2, 11).isEyeOpen());
}

TEST_F (ViewListTest, FoldingAScreenIsImmediateAndFoldingAViewAnimates)
{
    // Folding a screen changes its height to the 40-px header at once, and is recorded as "Fold
    // View".
    mouse.click (centreOf (screen (1, 1).getHeader().getFoldButton()));
    EXPECT_EQ (undo().getUndoDescription(), "Fold View");
    EXPECT_EQ (screen (1, 1).getHeight(), 40);

    mouse.click (centreOf (entry (1).getHeader().getFoldButton()));
    EXPECT_EQ (undo().getUndoDescription(), "Show View");
    // Folding the view starts an animation, so the entry is still taller than its 50-px header
    // until settle.
    EXPECT_GT (entry (1).getHeight(), 50) << "the entry shrinks over 200 ms";
    settle();
    EXPECT_EQ (entry (1).getHeight(), 50);
}

TEST_F (ViewListTest, HeaderShowsTheViewsNameAfterUndoingARename)
{
    entry (1).getHeader().getNameLabel().setText ("Stage Left", juce::sendNotificationSync);
    EXPECT_EQ (appModel.views.getView (viewId (1)).name, "Stage Left");
    EXPECT_EQ (undo().getUndoDescription(), "Rename View");

    // Undo goes through the model, and the header picks up the restored name only after the update
    // has been handled.
    appModel.undo();
    settle();
    EXPECT_EQ (entry (1).getHeader().getItemName(), "New View 2");
}

TEST_F (ViewListTest, ClickSelectsAViewAndAClickOnTheSelectedOneKeepsIt)
{
    mouse.click (centreOf (entry (0).getHeader().getNameButton()));
    settle();
    EXPECT_EQ (undo().getUndoDescription(), "Select View");
    EXPECT_TRUE (entry (0).getHeader().isSelected());
    EXPECT_EQ (appModel.views.getActiveView().id, viewId (0));

    undo().clearUndoHistory();
    // A click on the view that is already selected keeps it selected and adds no transaction.
    mouse.click (centreOf (entry (0).getHeader().getNameButton()));
    EXPECT_TRUE (entry (0).getHeader().isSelected());
    EXPECT_EQ (undo().getUndoDescription(), "");
}

TEST_F (ViewListTest, DroppingAViewBetweenOthersReordersThem)
{
    appModel.views.addView (false);
    settle();
    const auto third = viewId (2);
    // 10 px below the first entry, inside the second entry's top.
    const int betweenFirstAndSecond = entry (0).getBottom() + 10;

    // The move is repeated before the drop, so the drop happens at the position that the repeated
    // move settles on.
    for (int i = 0; i < 2; ++i)
        list.itemDragMove ({ {}, &entry (2), { 100, betweenFirstAndSecond } });
    list.itemDropped ({ {}, &entry (2), { 100, betweenFirstAndSecond } });
    settle();

    EXPECT_EQ (undo().getUndoDescription(), "Change View Order");
    EXPECT_EQ (viewId (1), third);
}
TEST_F (ViewListTest, AScreenOfManySlicesMakesOnlyTheRowsInSightAndFollowsTheScroll)
{
    setScreens ({ makeScreen (1, 5), makeScreen (2, 2), makeScreen (100, 300) });
    // Screen 100 has slices 1001 to 1300, and the view shows only 1001 and 1150; the max height
    // lets the list scroll inside the window.
    appModel.views.setVisibleItems (viewId (1), { 1, 2, 100 }, { 1001, 1150 });
    list.setMaxHeight (900);
    settle();

    auto& wall = screen (1, 100);
    // The screen reserves the full 40 + 300 x 30 = 9040 px, even though far fewer rows exist at
    // any time.
    EXPECT_EQ (wall.getHeight(), 40 + 300 * 30) << "the screen is as tall as all its rows";
    EXPECT_LT (countMadeRows (wall), 40);
    ASSERT_NE (madeRow (wall, 1001), nullptr);
    EXPECT_TRUE (madeRow (wall, 1001)->isEyeOpen());
    EXPECT_EQ (madeRow (wall, 1150), nullptr);

    // The screen's top in drawer coordinates, matching the viewport's scroll positions.
    const int wallTop = list.getDrawer().getLocalPoint (&wall, juce::Point<int>()).y;
    // Slice 1150 is the 150th row, at 40 + 149 x 30 below the screen's top; subtracting 100 places
    // it 100 px below the viewport's top edge.
    list.getViewport().setViewPosition (0, wallTop + 40 + 149 * 30 - 100);

    auto* row = madeRow (wall, 1150);
    ASSERT_NE (row, nullptr) << "scrolling makes the rows that come into sight";
    EXPECT_EQ (row->getItemName(), "Slice 1150");
    EXPECT_TRUE (row->isEyeOpen());
    ASSERT_NE (madeRow (wall, 1151), nullptr);
    EXPECT_FALSE (madeRow (wall, 1151)->isEyeOpen());
    // The made row sits at its own place in the slice drawer, 149 x 30.
    EXPECT_EQ (wall.getSliceList().getDrawer().getLocalPoint (row, juce::Point<int>()).y, 149 * 30);
    EXPECT_EQ (madeRow (wall, 1001), nullptr) << "rows out of sight are let go";
    EXPECT_LT (countMadeRows (wall), 40);

    clickEye (*row);
    // Hiding 1150 leaves only 1001 in the view.
    EXPECT_EQ (slicesOf (1), "1001") << "an eye of a row made by scrolling edits the view";
}
} // namespace

TEST_F (ViewListTest, AnEditOfOneViewReMarksItsRowsAndAnUnchangedViewShowsItsStateAgain)
{
    // The row pointer shows whether an edit of view 0 rebuilds view 1's rows.
    auto* otherRow = &slice (1, 11);
    // Hides slice 12 in the first view only; the second view keeps its state.
    appModel.views.setVisibleItems (viewId (0), { 1, 2 }, { 11, 13, 14, 15, 21, 22 });
    settle();
    EXPECT_FALSE (slice (0, 12).isEyeOpen()) << "the edited view";
    EXPECT_TRUE (slice (0, 11).isEyeOpen());
    EXPECT_TRUE (slice (1, 12).isEyeOpen()) << "the other view";
    EXPECT_EQ (&slice (1, 11), otherRow) << "rows are kept";

    // Widgets changed without an edit (a click the model turned down) show the model again.
    slice (1, 13).setEyeOpen (false);
    entry (1).getHeader().setSelected (false);
    screen (1, 2).getHeader().setEyeOpen (false);
    // Calling viewsChanged without a model change still resets the selection and eye widgets of
    // the unchanged view to the model.
    list.viewsChanged();
    EXPECT_TRUE (slice (1, 13).isEyeOpen());
    EXPECT_TRUE (entry (1).getHeader().isSelected());
    EXPECT_TRUE (screen (1, 2).getHeader().isEyeOpen());

    // Undoing the edit of view 0 also counts as a change and brings back slice 12's open eye.
    appModel.undo();
    settle();
    EXPECT_TRUE (slice (0, 12).isEyeOpen()) << "an undo is a change of the view";
}
