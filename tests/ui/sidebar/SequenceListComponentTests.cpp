/*
 * Tests SequenceListComponent against the application model: each sequence has a row, the active
 * one is selected, and clicks, renames, removals, additions and drops change the model through
 * undoable actions. Each check reads the resulting undo description. The fixture builds sequences
 * A, B and C and then clears the history, so every description comes from the test's own action.
 * Drops are fed straight to itemDragMove and itemDropped, and one test drives a real mouse drag
 * through the window with message pumping.
 */
#include <gtest/gtest.h>

#include "PanelTestModel.h"
#include "UiTestHelpers.h"
#include "WindowTestSupport.h"
#include "sidebar/SequenceListComponent.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
/** The sequence list in a window, registered with a model holding sequences A, B and C (C
    active). */
class SequenceListTest : public testing::Test, protected PanelTestModel
{
protected:
    SequenceListTest()
    {
        // Zero height, because the list sizes itself to its rows and the add button.
        window.add (list, { 0, 0, 200, 0 });
        appModel.addUpdateableComponent (&list);
        for (const char* name : { "A", "B", "C" })
        {
            appModel.sequences.addSequence();
            // Renames the sequence just added. The first test expects C, the last one added, to be
            // the active one.
            appModel.sequences.setActiveSequenceName (name);
        }
        undo().clearUndoHistory();
    }

    juce::String names() { return rowNames (false); }

    /** The rows' names in order, the selected one marked with "*". */
    juce::String rowNames (bool markSelected)
    {
        juce::StringArray texts;
        for (auto* child : list.getDrawer().getChildren())
            if (auto* row = dynamic_cast<SliceButtonComponent*> (child))
                texts.add (row->getItemName() + (markSelected && row->isSelected() ? "*" : ""));
        return texts.joinIntoString (" ");
    }

    // Maps a position in the model's sequence order to its id, then to the row the list holds for
    // it.
    SliceButtonComponent& row (int index) { return *list.findRow (appModel.sequences.getSequenceIds()[index]); }

    juce::Point<float> centreOf (juce::Component& component)
    {
        // The mouse driver works in the window's top-level coordinates, so component centres are
        // converted there.
        return window.top.getLocalPoint (&component, component.getLocalBounds().getCentre()).toFloat();
    }

    void dragOver (juce::Component& dragged, int y, bool alt = false)
    {
        // The modifiers stay set after the move so that drop's itemDropped sees the same keys;
        // drop resets them.
        juce::ModifierKeys::currentModifiers = alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys();
        list.itemDragMove ({ {}, &dragged, { 100, y } });
    }

    void drop (juce::Component& dragged, int y, bool alt = false)
    {
        dragOver (dragged, y, alt);
        // The drop follows its own move, so one more itemDragMove always comes first.
        list.itemDropped ({ {}, &dragged, { 100, y } });
        juce::ModifierKeys::currentModifiers = {};
    }

    TestWindow window { 300, 600 };
    SequenceListComponent list;
    InputDriver mouse { window.top };
};

TEST_F (SequenceListTest, RowsFollowTheSequencesWithTheActiveOneSelected)
{
    EXPECT_EQ (rowNames (true), "A B C*");
    // Three rows plus the add button at 50 px each.
    EXPECT_EQ (list.getHeight(), 4 * 50);
    EXPECT_TRUE (row (0).getRemoveButton().isVisible());
    EXPECT_TRUE (row (0).getDragHandle().isVisible());
    // Sequence rows show only the remove button and the drag handle; the eye and fold buttons stay
    // hidden.
    EXPECT_FALSE (row (0).getVisibilityButton().isVisible());
    EXPECT_FALSE (row (0).getFoldButton().isVisible());
    EXPECT_EQ (list.getAddButton().getY(), 150);
}

TEST_F (SequenceListTest, ClickSkipsToTheSequence)
{
    auto* first = &row (0);
    mouse.click (centreOf (row (0).getNameButton()));

    EXPECT_EQ (rowNames (true), "A* B C");
    EXPECT_EQ (undo().getUndoDescription(), "Skip To Sequence");
    // Selecting a sequence updates the existing rows instead of rebuilding them.
    EXPECT_EQ (&row (0), first) << "rows are kept, not rebuilt";
}

TEST_F (SequenceListTest, EditedNameRenamesTheSequence)
{
    // Sending the notification synchronously makes the rename reach the model before the check.
    row (1).getNameLabel().setText ("Verse", juce::sendNotificationSync);

    EXPECT_EQ (appModel.sequences.getSequenceName (appModel.sequences.getSequenceIds()[1]), "Verse");
    EXPECT_EQ (undo().getUndoDescription(), "Change Name");
}

TEST_F (SequenceListTest, RemoveButtonRemovesTheSequenceOnALaterTurn)
{
    mouse.click (centreOf (row (0).getRemoveButton()));
    // Removal is reported on a later turn, so posted messages are pumped before the check.
    pumpPostedMessages();

    EXPECT_EQ (names(), "B C");
    EXPECT_EQ (undo().getUndoDescription(), "Remove Sequence");
}

TEST_F (SequenceListTest, AddButtonAddsASequence)
{
    mouse.click (centreOf (list.getAddButton()).translated (87.0f, 0.0f));

    // The new sequence is named "Sequence 4", becomes active, and grows the list to 5 x 50.
    EXPECT_EQ (rowNames (true), "A B C Sequence 4*");
    EXPECT_EQ (list.getHeight(), 5 * 50);
}

struct DropCase
{
    const char* name;
    int draggedIndex;
    int y;
    bool alt;
    // Total number of drag moves before the drop; drop itself performs the last one.
    int moves;
    const char* names;
    const char* transaction;

    friend void PrintTo (const DropCase& c, std::ostream* os) { *os << c.name; }
};

const DropCase dropCases[] {
    { "LastOntoTheTopFromTheSecondMove", 2, 10,  false, 2, "C A B",   "Change Sequence Order" },
    { "FirstMoveOnTheTopDropsNothing",   2, 10,  false, 1, "A B C",   "" },
    { "AltCopiesOntoTheTopAtOnce",       2, 10,  true,  1, "C A B C", "Copy Sequence" },
    { "FirstBelowTheAddButtonGoesLast",  0, 230, false, 1, "B C A",   "Change Sequence Order" },
    { "BetweenTheFirstTwo",              2, 40,  false, 1, "A C B",   "Change Sequence Order" },
};

class SequenceDrop : public SequenceListTest, public testing::WithParamInterface<DropCase> {};

TEST_P (SequenceDrop, MovesOrCopiesWhereTheMarkerStands)
{
    const auto& c = GetParam();
    auto& dragged = row (c.draggedIndex);
    // Runs moves - 1 times because drop adds the final move itself.
    for (int i = 1; i < c.moves; ++i)
        dragOver (dragged, c.y, c.alt);
    drop (dragged, c.y, c.alt);

    EXPECT_EQ (names(), c.names);
    EXPECT_EQ (undo().getUndoDescription(), c.transaction);
}

INSTANTIATE_TEST_SUITE_P (SequenceList, SequenceDrop, testing::ValuesIn (dropCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (SequenceListTest, ARowFromAnotherListChangesNothing)
{
    juce::Component stranger;
    stranger.setComponentID ("12345");
    // The dragged component's ID matches no row in this list, so the drop changes neither the
    // order nor the history.
    drop (stranger, 40);

    EXPECT_EQ (names(), "A B C");
    EXPECT_EQ (undo().getUndoDescription(), "");
}

TEST_F (SequenceListTest, DraggingTheHandleThroughTheWindowReordersTheSequences)
{
    const auto handle = centreOf (row (2).getDragHandle());
    mouse.press (handle);
    // Each step pumps messages so the drag-and-drop container delivers the move. The last moves
    // stay above row A's middle, so the marker is shown at the top before the release.
    for (float y : { 140.0f, 100.0f, 60.0f, 12.0f, 10.0f, 8.0f })
    {
        mouse.drag ({ handle.x, y });
        pumpMessagesFor (10);
    }
    mouse.release ({ handle.x, 8.0f });
    // The drop is handled through the message loop, so messages are pumped before the result is
    // checked.
    pumpMessagesFor (50);

    EXPECT_EQ (names(), "C A B");
    EXPECT_EQ (undo().getUndoDescription(), "Change Sequence Order");
}
} // namespace
