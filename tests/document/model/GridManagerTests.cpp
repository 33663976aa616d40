/*
 * Tests GridManager through ModelFixture. Factory patterns turn the visible slices into steps by
 * grid cell, and border drags, deletions and resets rewrite the stored borders and steps. Each
 * edit is one undo transaction with its own description. Further checks cover which panels are
 * notified, when a grid derived elsewhere may be reused, the 1024-step limit and the message that
 * reports a cut.
 */
#include "ModelFixture.h"
#include "keys/DocumentIds.h"

using namespace vantor;

namespace
{
/** Four slices on a two-by-two grid: A B on top, C D below (ids 1 to 4). With the default snap
    their borders are x -10, 105, 220 and y -10, 55, 120. */
class GridEditing : public ModelFixture
{
protected:
    void SetUp() override
    {
        setScreens ({ makeScreen (100, { makeSlice (1, 0, 0, 100, 50), makeSlice (2, 110, 0, 100, 50),
                                         makeSlice (3, 0, 60, 100, 50), makeSlice (4, 110, 60, 100, 50) }) });
        // Slices 9 and 8 are not on the screen, so these steps show plainly when the original
        // steps are restored.
        lightSteps ({ { 0, { 9 } }, { 7, { 8 } } });
        startChecking();
    }

    juce::ValueTree activeSequence() { return data.getSequence (data.getActiveSequence()); }

    /** One screen of `count` slices in a row, ids 1000 onwards: each makes a step of its own. */
    void setSlicesInARow (int count)
    {
        juce::Array<Slice> many;
        // Slice i has id 1000 + i, so step n of the default pattern holds slice 1000 + n.
        for (int i = 0; i < count; ++i)
            many.add (makeSlice (1000 + i, 20.0f * (float) i, 0));
        setScreens ({ makeScreen (100, many) });
    }

    static juce::String borders (const GridBorders& b)
    {
        juce::StringArray x, y;
        for (auto v : b.x)
            x.add (juce::String (v));
        for (auto v : b.y)
            y.add (juce::String (v));
        // X borders, then y borders, each comma-separated, for example -10,105,220|-10,55,120.
        return x.joinIntoString (",") + "|" + y.joinIntoString (",");
    }

    juce::String storedBorders()
    {
        return borders (GridBorders::fromValueTree (activeSequence().getChildWithName (DocumentIds::grid)));
    }
};
} // namespace

TEST_F (GridEditing, ApplyFactoryReplacesTheStepsAndOneUndoRestoresThem)
{
    PatternSettings vertical;
    vertical.grain = PatternSettings::vertical;

    grid.applyFactory (vertical);

    // Vertical grain walks each column top to bottom, A (1), C (3), then B (2), D (4), one slice
    // per step, so the last step is 3.
    EXPECT_EQ (describeActiveSteps(), "0:1 1:3 2:2 3:4");
    EXPECT_EQ (steps.getLastStep(), 3);
    EXPECT_EQ (storedBorders(), "-10,105,220|-10,55,120");
    EXPECT_EQ (grid.getPattern(), vertical);
    EXPECT_EQ (undo().getUndoDescription(), "Apply Factory");
    EXPECT_EQ (panels.take(), "a.steps a.sequences b.steps b.sequences");

    undo().undo();
    EXPECT_EQ (describeActiveSteps(), "0:9 7:8");
    EXPECT_EQ (steps.getLastStep(), 15);
    EXPECT_FALSE (activeSequence().getChildWithName (DocumentIds::grid).isValid());
    EXPECT_FALSE (activeSequence().getChildWithName (DocumentIds::Pattern).isValid());
}

TEST_F (GridEditing, ApplyFactoryOnAnEmptyGridKeepsOneEmptyStep)
{
    views.setVisibleItems (views.getViewIds()[0], { 100 }, {});

    grid.applyFactory (PatternSettings());

    EXPECT_EQ (steps.getLastStep(), 0);
    // Even with no slice to place, step 0 remains, empty, and last is stored as 0.
    EXPECT_EQ (describeActiveSteps(), "0:");
    EXPECT_EQ (activeSequence().getChildWithName (DocumentIds::steps)[DocumentIds::last].toString(), "0");
}

TEST_F (GridEditing, ABorderDragIsOneTransaction)
{
    grid.applyFactory (PatternSettings());
    const auto stepsBefore = describeActiveSteps();

    grid.beginAdjustBorders();
    for (int x : { 150, 200, 300 })
        grid.setBorders ({ -10, x, 220 }, { -10, 55, 120 });
    grid.setBorders ({ -10, 300, 400 }, { -10, 55, 120 });
    // Moving the middle x border from 105 to 300 puts A (x 0) and B (x 110) in one cell and C and
    // D in the cell below, so the pattern gives two steps of two slices.
    grid.reapplyPattern();

    EXPECT_EQ (describeActiveSteps(), "0:1,2 1:3,4");
    EXPECT_EQ (storedBorders(), "-10,300,400|-10,55,120");
    // The three moves and the final set all belong to the one transaction begun by
    // beginAdjustBorders, so one undo returns to the Apply Factory state.
    EXPECT_EQ (undo().getUndoDescription(), "Adjust Borders");

    undo().undo();
    EXPECT_EQ (describeActiveSteps(), stepsBefore);
    EXPECT_EQ (storedBorders(), "-10,105,220|-10,55,120");
    EXPECT_EQ (undo().getUndoDescription(), "Apply Factory");
}

TEST_F (GridEditing, DeleteBorderRegeneratesTheStepsInOneTransaction)
{
    PatternSettings columns;
    columns.grain = PatternSettings::column;
    grid.applyFactory (columns);
    // Column grain: the left column, A and C, then the right, B and D.
    EXPECT_EQ (describeActiveSteps(), "0:1,3 1:2,4");

    // Dropping the x border at 105 merges the two columns, so one step holds all four slices.
    grid.deleteBorder ({ -10, 220 }, { -10, 55, 120 });
    EXPECT_EQ (describeActiveSteps(), "0:1,2,3,4");
    EXPECT_EQ (storedBorders(), "-10,220|-10,55,120");
    EXPECT_EQ (undo().getUndoDescription(), "Delete Border");

    undo().undo();
    EXPECT_EQ (describeActiveSteps(), "0:1,3 1:2,4");
    EXPECT_EQ (storedBorders(), "-10,105,220|-10,55,120");
}

TEST_F (GridEditing, ResetDropsThePatternAndDerivesBordersWithoutTouchingTheHistory)
{
    PatternSettings row;
    row.grain = PatternSettings::row;
    grid.applyFactory (row);
    grid.deleteBorder ({ -10, 220 }, { -10, 120 });
    startChecking();

    grid.resetGrid();

    // Reset returns to default pattern settings and borders derived from the slices, yet adds no
    // undo action: the last undoable edit is still Delete Border.
    EXPECT_EQ (grid.getPattern(), PatternSettings());
    EXPECT_EQ (storedBorders(), "-10,105,220|-10,55,120");
    EXPECT_EQ (panels.take(), "a.sequences b.sequences");
    EXPECT_EQ (undo().getNumActionsInCurrentTransaction(), 0);
    EXPECT_EQ (undo().getUndoDescription(), "Delete Border");
}

// A grid derived elsewhere stands in for deriving it only for the very list the active view
// shows, at this grid's snap distance, and for one reset.
TEST_F (GridEditing, AnOfferedGridIsTakenOnlyForTheVisibleListAtTheSameSnap)
{
    const auto snap = grid.getFactoryGrid().getSnap();
    struct Case
    {
        const char* name;
        bool sameList;
        int snapDistance;
        bool taken;
    };
    for (const auto& c : { Case { "the visible list", true, snap, true }, Case { "an equal list", false, snap, false },
                           Case { "another snap distance", true, snap + 1, false } })
    {
        // Borders no slice of the document gives: taken, they are the ones stored.
        auto offered = std::make_shared<FactoryGrid> (c.snapDistance);
        offered->setSlices ({ makeSlice (99, 500, 500) });
        const auto offeredBorders = borders (offered->getBorders());
        const auto visible = views.getSharedVisibleSlices();
        // An equal copy of the list is a different object, so only the very pointer the view holds
        // counts as the visible list.
        grid.offerDerivedGrid (c.sameList ? visible : std::make_shared<const juce::Array<Slice>> (*visible), offered);

        grid.resetGrid();
        EXPECT_EQ (storedBorders(), c.taken ? offeredBorders : "-10,105,220|-10,55,120") << c.name;
        EXPECT_EQ (borders (grid.getFactoryGrid().getBorders()), storedBorders()) << c.name;
    }

    grid.offerDerivedGrid (views.getSharedVisibleSlices(), std::make_shared<FactoryGrid> (snap));
    grid.resetGrid();
    // Whatever the first reset took, the second derives from the document's slices again.
    grid.resetGrid();
    EXPECT_EQ (storedBorders(), "-10,105,220|-10,55,120") << "an offer serves one reset";
}

TEST_F (GridEditing, GetGridPrefersTheStoredBorders)
{
    EXPECT_EQ (borders (grid.getGrid()), "-10,105,220|-10,55,120");

    activeSequence().appendChild (GridBorders { { 0, 50 }, { 5 } }.toValueTree(), nullptr);
    // Once a grid child is stored in the active sequence, getGrid returns its borders instead of
    // derived ones.
    EXPECT_EQ (borders (grid.getGrid()), "0,50|5");
}

TEST_F (GridEditing, SwitchingEditingOnTwiceNotifiesOnce)
{
    grid.setEditing (true);
    grid.setEditing (true);
    EXPECT_TRUE (grid.isEditing());
    // The second setEditing (true) adds nothing: the notifications recorded are those of one
    // switch.
    EXPECT_EQ (panels.take(), "a.sequences a.steps b.sequences b.steps");
    grid.setEditing (false);
    EXPECT_EQ (panels.take(), "a.sequences a.steps b.sequences b.steps");
}

TEST_F (GridEditing, StepCountLeavesModuloOut)
{
    grid.getGrid();
    PatternSettings settings;
    settings.repeat = 3;
    // The two-by-two grid has four cells, so the count is 4 regardless of repeat 3, and the
    // settings passed in keep their repeat.
    EXPECT_EQ (grid.getStepCountFor (settings), 4);
    EXPECT_EQ (settings.repeat, 3);
}

TEST_F (GridEditing, APatternNeverMakesMoreThan1024Steps)
{
    setSlicesInARow (1100);

    grid.applyFactory (PatternSettings());

    EXPECT_EQ (steps.getLastStep(), 1023);
    // Step 1023, the last kept, holds slice 2023 = 1000 + 1023, so the first 1024 slices are kept,
    // in order.
    EXPECT_EQ (steps.getStepSliceIds (0, 1023), (IdList { 2023 }));
    EXPECT_EQ (activeSequence().getChildWithName (DocumentIds::steps).getNumChildren(), 1024);
}

namespace
{
struct CutCase
{
    const char* name;
    int slices;
    // The edit performed on the grid for this case.
    void (*action) (GridManager& grid);
    const char* expectedText; // empty: nothing is said
};

class PatternCut : public GridEditing, public testing::WithParamInterface<CutCase>
{
};

void applyDefaultFactory (GridManager& grid) { grid.applyFactory (PatternSettings()); }
void resetTheBorders (GridManager& grid) { grid.resetBorders(); }

// Exactly 1024 slices fit without a message; one more or far more gives the same sentence with the
// count, whether from applying a factory or from resetting the borders.
const CutCase cutCases[] {
    { "FactoryOfAFullSequence", 1024, applyDefaultFactory, "" },
    { "FactoryOneStepOver", 1025, applyDefaultFactory,
      "The pattern has 1,025 steps; a sequence holds 1,024, so the first 1,024 were kept." },
    { "FactoryFarOver", 1530, applyDefaultFactory,
      "The pattern has 1,530 steps; a sequence holds 1,024, so the first 1,024 were kept." },
    { "ResetGrid", 1530, resetTheBorders,
      "The pattern has 1,530 steps; a sequence holds 1,024, so the first 1,024 were kept." },
};
} // namespace

TEST_P (PatternCut, TellsWhatWasKept)
{
    const auto& c = GetParam();
    setSlicesInARow (c.slices);
    recordMessages();

    c.action (grid);

    // For 1530 slices this is jmin (1530, 1024) - 1 = 1023; for 1024 it is also 1023.
    EXPECT_EQ (steps.getLastStep(), juce::jmin (c.slices, 1024) - 1);
    const juce::String expected (c.expectedText);
    // An empty text means no message at all, not one empty message.
    EXPECT_EQ (messageTexts(), expected.isEmpty() ? juce::StringArray() : juce::StringArray (expected));
}

INSTANTIATE_TEST_SUITE_P (GridManager, PatternCut, testing::ValuesIn (cutCases),
                          [] (const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

TEST_F (GridEditing, BorderMovementsSayNothingUntilTheDragEnds)
{
    setSlicesInARow (1100);
    recordMessages();
    const auto borders = grid.getGrid();

    grid.beginAdjustBorders();
    for (int i = 0; i < 3; ++i)
        grid.setBorders (borders.x, borders.y);
    // Repeated setBorders during the drag produce no message, even though 1100 slices exceed the
    // limit.
    EXPECT_TRUE (ui.messages.empty());

    grid.reapplyPattern();
    // Ending the drag reports the cut once, not once per move.
    EXPECT_EQ (ui.messages.size(), 1u);
}

TEST_F (GridEditing, ResetBordersIsOneUndoableEditThatRewritesTheSequencesFile)
{
    PatternSettings columns;
    columns.grain = PatternSettings::column;
    grid.applyFactory (columns);
    grid.deleteBorder ({ -10, 220 }, { -10, 55, 120 });
    // The sequences exchange file is removed first, so finding it afterwards shows that
    // resetBorders rewrote it.
    removeExchangeFile ("sequences");
    startChecking();

    grid.resetBorders();

    EXPECT_EQ (describeActiveSteps(), "0:1,3 1:2,4");
    EXPECT_EQ (storedBorders(), "-10,105,220|-10,55,120");
    // Unlike resetGrid, resetBorders keeps the column pattern and regenerates the steps from the
    // derived borders.
    EXPECT_EQ (grid.getPattern(), columns);
    EXPECT_EQ (undo().getUndoDescription(), "Reset Grid");
    EXPECT_TRUE (readExchangeFile ("sequences").isValid());
    EXPECT_EQ (panels.take(), "a.steps a.sequences b.steps b.sequences");

    undo().undo();
    EXPECT_EQ (describeActiveSteps(), "0:1,2,3,4");
    EXPECT_EQ (storedBorders(), "-10,220|-10,55,120");
}
