/*
 * Tests that grid-edit mode's border components turn real mouse and key input into grid edits in
 * the model, with the undo entries and file writes those edits bring. The fixture lays out nine
 * slices on one screen, switches grid editing on and empties the undo history, so each test sees
 * only its own edits. The helpers convert between a border component, a window point on its line,
 * its place in composition pixels and window distances at the current zoom. The sequences-file
 * helpers first wait for the data manager's exchange files, so a write still in flight can neither
 * hide a missing file nor bring a deleted one back.
 */
#include "CanvasTestSupport.h"
#include "store/FileLess.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
    /** Nine slices in three rows and columns (100 x 100, 150 apart), in grid-edit mode. */
    class GridBorders : public CanvasTest
    {
    protected:
        void SetUp() override
        {
            // Ids run row by row, so row 1, column 2 gets id 1 + 3 + 2 = 6; the last slice ends at
            // 300 + 100 = 400 on each axis.
            juce::Array<Slice> slices;
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                    slices.add (makeSlice (1 + row * 3 + column, 150.0f * (float) column, 150.0f * (float) row, 100, 100));

            // The 400 x 400 composition just covers the nine slices.
            start ({ makeScreen (100, slices) }, { 400, 400 });
            enterGridEditMode();
            // Cleared again after grid editing is switched on, so whatever that switch records
            // never shows in a test's undo history.
            model->dataManager.getUndoManager().clearUndoHistory();
        }

        /** A point on a border's line, `along` pixels from the start of its strip, in the window. */
        juce::Point<float> onBorder (GridBorderComponent* border, int along = 60)
        {
            // A vertical border's line runs down the middle of its width, so the point is half its
            // width across and `along` pixels down; a horizontal one the other way round.
            const auto local = border->isVertical() ? juce::Point<int> (border->getWidth() / 2, along)
                                                    : juce::Point<int> (along, border->getHeight() / 2);
            // The zoomport sits at the window's origin, so its coordinates serve as window points
            // for the input driver.
            return zoomport.getLocalPoint (border, local.toFloat());
        }

        /** The border's place in composition pixels. */
        static int positionOf (GridBorderComponent* border)
        {
            // A border's position is counted from its parent along the axis it moves on, so the
            // parent's offset is added: a border at 134 in a parent placed at 16 is at 150.
            return border->getPosition() + (border->isVertical() ? border->getParentComponent()->getX()
                                                                 : border->getParentComponent()->getY());
        }

        /** The window distance of some composition pixels. */
        float pixels (float composition) const { return composition * zoomport.getZoom(); }

        // The tests compare this with sorted shown positions, so they expect the model to keep the
        // list in ascending order.
        juce::Array<int> modelXBorders() { return model->grid.getGrid().x; }

        /** "sequences.dat", which only the end of an edit rewrites. */
        static juce::File sequencesFile() { return FileLess::getPreferencesFile().getSiblingFile ("sequences.dat"); }

        void removeSequencesFile()
        {
            // Waiting first keeps a pending write from recreating the file right after it is
            // deleted.
            model->dataManager.waitForExchangeFiles();
            sequencesFile().deleteFile();
        }

        bool sequencesFileWritten()
        {
            model->dataManager.waitForExchangeFiles();
            return sequencesFile().existsAsFile();
        }
    };

    // Every shown vertical border must sit where the model's grid puts it, no more and no fewer.
    TEST_F (GridBorders, ShowsTheActiveSequencesBorders)
    {
        ASSERT_TRUE (grid->isVisible());
        ASSERT_GE (grid->getXBorders().size(), 2);
        ASSERT_GE (grid->getYBorders().size(), 2);

        juce::Array<int> shown;
        for (auto* border : grid->getXBorders())
            shown.add (positionOf (border));
        // The components' order need not follow their positions, hence the sort before comparing.
        shown.sort();
        EXPECT_EQ (shown, modelXBorders());
    }

    // Two drag steps of 10 and 20 composition pixels give one undo entry and a border at its start
    // plus 20, not plus 30: each step is measured from the press.
    TEST_F (GridBorders, ADragIsOneAdjustBordersEditThatEndsOnLiveBorders)
    {
        auto* border = grid->getXBorders()[1];
        const auto before = positionOf (border);
        const auto start = onBorder (border);

        // JUCE tells a component's mouse listeners after the component itself, unless the
        // component was deleted meanwhile.
        struct MouseUpProbe : juce::MouseListener
        {
            void mouseUp (const juce::MouseEvent&) override { heard = true; }
            bool heard = false;
        } probe;
        // false: the probe hears only events on the border itself, not on its children.
        border->addMouseListener (&probe, false);

        input.move (start);
        input.press (start);
        // Offsets go through pixels() so the model sees whole composition pixels whatever the
        // zoom.
        input.drag (start + juce::Point<float> (pixels (10), 0));
        input.drag (start + juce::Point<float> (pixels (20), 0));
        input.release (start + juce::Point<float> (pixels (20), 0));

        EXPECT_TRUE (probe.heard) << "the dragged border lived through its own mouse-up";
        EXPECT_TRUE (modelXBorders().contains (before + 20));
        // The old place is gone, so the plain drag moved the border rather than copying it.
        EXPECT_FALSE (modelXBorders().contains (before));
        EXPECT_EQ (undoHistory(), juce::StringArray ("Adjust Borders"));

        // The reload waits until the border's mouse-up is over; then the borders are the model's.
        pumpPostedMessagesOnce();
        // After one round of posted messages the rebuilt components match the model again.
        juce::Array<int> shown;
        for (auto* b : grid->getXBorders())
            shown.add (positionOf (b));
        shown.sort();
        EXPECT_EQ (shown, modelXBorders());

        // The whole drag is one undo step, so one undo brings the border back to where it started.
        model->undo();
        EXPECT_TRUE (modelXBorders().contains (before));
    }

    TEST_F (GridBorders, AClickWithoutMovingIsNoEdit)
    {
        // Kept to show below that a click leaves the very same component in place.
        auto* border = grid->getXBorders()[1];
        const auto bordersBefore = modelXBorders();

        input.move (onBorder (border));
        input.click (onBorder (border));

        EXPECT_TRUE (undoHistory().isEmpty());
        EXPECT_EQ (modelXBorders(), bordersBefore);
        // The same pointer at index 1 proves the borders were not rebuilt.
        EXPECT_EQ (grid->getXBorders()[1], border) << "nothing was rebuilt";
    }

    TEST_F (GridBorders, AOnePixelDragStillEndsTheDrag)
    {
        auto* border = grid->getXBorders()[1];
        const auto before = positionOf (border);
        const auto start = onBorder (border);
        // Deleting the file first makes its reappearance proof that the drag's end ran.
        removeSequencesFile();

        input.move (start);
        input.press (start);
        input.drag (start + juce::Point<float> (pixels (1), 0));
        // Mid-drag the steps change but the file stays absent; only the release writes it.
        EXPECT_FALSE (sequencesFileWritten()) << "a movement changes the steps but writes nothing";
        input.release (start + juce::Point<float> (pixels (1), 0));

        EXPECT_TRUE (modelXBorders().contains (before + 1));
        EXPECT_EQ (undoHistory(), juce::StringArray ("Adjust Borders"));
        EXPECT_TRUE (sequencesFileWritten()) << "the drag's end ran";
    }

    TEST_F (GridBorders, AnAltDragLeavesOneCopyAtTheStartingPlace)
    {
        auto* border = grid->getXBorders()[1];
        const auto before = positionOf (border);
        const auto count = grid->getXBorders().size();
        const auto start = onBorder (border);

        input.move (start);
        // Alt is held from the press on, which is what turns the drag into a copy.
        input.press (start, juce::ModifierKeys::altModifier);
        input.drag (start + juce::Point<float> (pixels (15), 0), juce::ModifierKeys::altModifier);
        input.drag (start + juce::Point<float> (pixels (30), 0), juce::ModifierKeys::altModifier);

        // Mid-drag there is already one more component: a copy stays at the start while the
        // dragged one moves 30 to the right.
        EXPECT_EQ (grid->getXBorders().size(), count + 1);
        juce::Array<int> shown;
        for (auto* b : grid->getXBorders())
            shown.add (positionOf (b));
        EXPECT_TRUE (shown.contains (before));
        EXPECT_TRUE (shown.contains (before + 30));

        input.release (start + juce::Point<float> (pixels (30), 0), juce::ModifierKeys::altModifier);
        // The copy reaches the model only on release.
        EXPECT_EQ (modelXBorders().size(), count + 1);
    }

    TEST_F (GridBorders, AVerticalBorderOnlyMovesAcross)
    {
        auto* border = grid->getXBorders()[1];
        const auto y = border->getY();
        const auto start = onBorder (border);

        input.move (start);
        input.press (start);
        // The drag goes 10 across and 40 down; a vertical border must ignore the downward part.
        input.drag (start + juce::Point<float> (pixels (10), pixels (40)));
        EXPECT_EQ (border->getY(), y);
        input.release (start + juce::Point<float> (pixels (10), pixels (40)));
    }

    TEST_F (GridBorders, DeleteRemovesTheHoveredBorderButKeepsTwoOfEachOrientation)
    {
        const auto deleteKey = juce::KeyPress (juce::KeyPress::deleteKey);
        // Right after the reload no border is hovered, so Delete is not handled.
        EXPECT_FALSE (grid->keyPressed (deleteKey, &window.content)) << "no border hovered since the reload";

        // Each pass hovers the second border and deletes it, one model border and one "Delete
        // Border" entry at a time, until two are left.
        while (grid->getXBorders().size() > 2)
        {
            const auto count = grid->getXBorders().size();
            input.move (onBorder (grid->getXBorders()[1]));
            EXPECT_TRUE (grid->keyPressed (deleteKey, &window.content));
            EXPECT_EQ (modelXBorders().size(), count - 1);
            EXPECT_EQ (model->dataManager.getUndoManager().getUndoDescription(), "Delete Border");
        }

        removeSequencesFile();
        // With two left, Delete is still consumed but removes nothing, and the grid is still
        // written out.
        input.move (onBorder (grid->getXBorders()[0]));
        EXPECT_TRUE (grid->keyPressed (deleteKey, &window.content));
        EXPECT_EQ (modelXBorders().size(), 2);
        EXPECT_EQ (grid->getXBorders().size(), 2);
        EXPECT_TRUE (sequencesFileWritten()) << "the grid is still re-applied";

        input.move (onBorder (grid->getXBorders()[0]));
        // Delete with shift is not taken as a delete, so keyPressed returns false.
        EXPECT_FALSE (grid->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys::shiftModifier, 0),
                                        &window.content));
    }

    TEST_F (GridBorders, AGridWithoutBordersKeepsWhatIsShown)
    {
        const auto count = grid->getXBorders().size();
        auto* first = grid->getXBorders()[0];

        // An empty grid leaves the existing components, down to the same first pointer.
        grid->rebuildBorders ({});
        EXPECT_EQ (grid->getXBorders().size(), count);
        EXPECT_EQ (grid->getXBorders()[0], first);
    }

    TEST_F (GridBorders, LinesRunBetweenTheOutermostPerpendicularBorders)
    {
        auto* left = grid->getXBorders()[0];
        auto* top = grid->getYBorders()[0];
        auto* bottom = grid->getYBorders()[grid->getYBorders().size() - 1];

        // The leftmost border's strip begins 16 pixels before its line, measured in the grid's
        // parent.
        EXPECT_EQ (grid->getX() + left->getX(), positionOf (left) - 16);
        // A vertical line runs from the top edge of the first horizontal border to the bottom edge
        // of the last one, starting at 0 in both directions.
        EXPECT_EQ (left->getHeight(), bottom->getBottom() - top->getY());
        EXPECT_EQ (left->getY(), 0);
        EXPECT_EQ (top->getX(), 0);
    }
}
