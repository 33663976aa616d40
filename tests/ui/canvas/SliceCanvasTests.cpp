/*
 * Tests how the preview's slice buttons turn clicks, drags, lassos and modifier keys into edits of
 * the active step or the active view, and how the buttons are drawn. The main fixture builds two
 * screens, slices 1 to 3 in a row on one and slice 4 on the other, overlapping 1 and 2, in a 400 x
 * 150 composition. Helpers find slice centres in zoomport coordinates and read pixels from a fresh
 * snapshot, so each read shows the latest paint. Two parameterised suites run their gestures from
 * tables, each case starting from its own lit step with an empty undo history. Two more fixtures
 * cover a 1 x 1 slice's grid dot and which outlines fill their whole box.
 */
#include "CanvasTestSupport.h"
#include "UiTestHelpers.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
    using IdList = juce::Array<juce::int64>;

    /** Slices 1, 2 and 3 in a row (100 x 100, 50 apart), 4 overlapping 1 and 2 from behind. */
    class SliceCanvas : public CanvasTest
    {
    protected:
        void SetUp() override
        {
            // Slice 4 spans 50..200 across and 50..150 down, covering the lower right of 1 and the
            // lower left of 2; 400 x 150 just holds slice 3's right edge and slice 4's bottom.
            start ({ makeScreen (100, { makeSlice (1, 0, 0, 100, 100), makeSlice (2, 150, 0, 100, 100),
                                        makeSlice (3, 300, 0, 100, 100) }),
                     makeScreen (200, { makeSlice (4, 50, 50, 150, 100) }) },
                   { 400, 150 });
        }

        juce::Point<float> centreOf (juce::int64 id)
        {
            // button(id) is null for an unknown id, so this is only called with ids the setup
            // creates.
            return zoomport.getLocalPoint (preview, button (id)->getOutline().getBounds().getCentre());
        }

        juce::Colour pixelAt (juce::Point<float> point)
        {
            // A new snapshot on each call, so a read after an edit sees the repaint and not an old
            // image.
            const auto snapshot = zoomport.createComponentSnapshot (zoomport.getLocalBounds(), false);
            return snapshot.getPixelAt (juce::roundToInt (point.x), juce::roundToInt (point.y));
        }

        std::vector<SliceButton*> buttons() const
        {
            const auto& all = preview->getSliceButtons();
            // Copied into a vector so two calls can be compared pointer for pointer to show
            // whether the buttons were rebuilt.
            return { all.begin(), all.end() };
        }
    };

    TEST_F (SliceCanvas, EachClickIsOneSetCurrentStepEdit)
    {
        input.click (centreOf (1));
        EXPECT_EQ (activeStep(), IdList (1));
        EXPECT_TRUE (button (1)->getToggleState());
        EXPECT_EQ (undoHistory(), juce::StringArray ("Set Current Step"));

        // A second click on the same slice darkens it again and adds a second undo entry.
        input.click (centreOf (1));
        EXPECT_EQ (activeStep(), IdList());
        EXPECT_FALSE (button (1)->getToggleState());
        EXPECT_EQ (undoHistory().size(), 2);

        // Undo restores the lit slice in the model and on the button.
        model->undo();
        EXPECT_EQ (activeStep(), IdList (1));
        EXPECT_TRUE (button (1)->getToggleState());
    }

    TEST_F (SliceCanvas, ADragTogglesEachSliceOncePerEntryAndIsOneEdit)
    {
        const auto one = centreOf (1);
        // The small first move starts the drag while still on 1; passing through 2 and 3 lights
        // each once, all as one edit.
        input.stroke ({ one, one + juce::Point<float> (5, 5), centreOf (2), centreOf (3) });

        EXPECT_EQ (activeStep(), IdList (1, 2, 3));
        EXPECT_EQ (undoHistory(), juce::StringArray ("Set Current Step"));

        // Over 3, to 2 and back to 3: entering 3 again after 2 toggles it again.
        input.stroke ({ centreOf (3), centreOf (3) + juce::Point<float> (3, 3), centreOf (2), centreOf (3) });
        // With 1, 2 and 3 lit, the stroke darkens 3, then 2, then lights 3 again on re-entry,
        // leaving 1 and 3.
        EXPECT_EQ (activeStep(), IdList (1, 3));
        EXPECT_EQ (undoHistory().size(), 2);
    }

    // One modifier-drag case: the modifiers held, the lit step before and after, and the number of
    // undo entries the stroke must leave.
    struct ModifierDragCase
    {
        const char* name;
        juce::ModifierKeys mods;
        IdList litBefore;
        IdList litAfter;
        int edits;
    };

    // Each stroke crosses 1 and then 2 only: shift can only light (1 gives 1, 2), ctrl can only
    // darken (1, 2, 3 gives 3, since 3 is never crossed), and a stroke that changes nothing
    // records no edit.
    const ModifierDragCase modifierDragCases[] {
        { "ShiftOverLitSlicesChangesNothing", juce::ModifierKeys::shiftModifier, { 1, 2 }, { 1, 2 },    0 },
        { "ShiftLightsDarkSlices",           juce::ModifierKeys::shiftModifier, { 1 },    { 1, 2 },    1 },
        { "CtrlOverDarkSlicesChangesNothing", juce::ModifierKeys::ctrlModifier, {},       {},          0 },
        { "CtrlDarkensLitSlices",            juce::ModifierKeys::ctrlModifier,  { 1, 2, 3 }, { 3 },    1 },
    };

    class SliceCanvasModifiers : public SliceCanvas, public testing::WithParamInterface<ModifierDragCase> {};

    TEST_P (SliceCanvasModifiers, OnlyLightOrOnlyDarken)
    {
        const auto& c = GetParam();
        model->steps.setActiveStepSliceIds (c.litBefore);
        // Cleared so the count below holds only the stroke's own edits.
        model->dataManager.getUndoManager().clearUndoHistory();

        input.stroke ({ centreOf (1), centreOf (1) + juce::Point<float> (3, 3), centreOf (2) }, c.mods);

        EXPECT_EQ (activeStep(), c.litAfter);
        EXPECT_EQ (undoHistory().size(), c.edits);
    }

    // Each case's name becomes its test's suffix, so names must stay unique and be valid
    // identifiers.
    INSTANTIATE_TEST_SUITE_P (SliceCanvas, SliceCanvasModifiers, testing::ValuesIn (modifierDragCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (SliceCanvas, AltClickRemovesTheSliceFromTheViewAndLeavesTheStep)
    {
        model->steps.setActiveStepSliceIds ({ 2 });
        model->dataManager.getUndoManager().clearUndoHistory();

        // Alt makes the click hide slice 1 from the active view instead of changing the step.
        input.click (centreOf (1), juce::ModifierKeys::altModifier);

        EXPECT_FALSE (model->views.getActiveView().slices.contains (1));
        EXPECT_EQ (activeStep(), IdList (2));
        // The hidden slice's button is no longer visible, while the step keeps 2 and one undo
        // entry is recorded.
        EXPECT_FALSE (button (1)->isVisible());
        EXPECT_EQ (undoHistory().size(), 1);
    }

    TEST_F (SliceCanvas, ASliceUsedButHiddenIsDashedTakesNoClickAndOnlyAnAltLassoBringsItBack)
    {
        // Slice 3 is lit in the first step, then step 1 becomes active and slice 3 is taken out of
        // the view.
        model->steps.setActiveStepSliceIds ({ 3 });
        model->steps.skipToStep (1, false);
        auto visible = model->views.getActiveView().slices;
        visible.removeAllInstancesOf (3);
        model->views.setVisibleItems (model->views.getActiveView().id, model->views.getActiveView().screens, visible);

        // A slice some step uses stays on the canvas, marked out of view, rather than hidden.
        ASSERT_TRUE (button (3)->isVisible());
        EXPECT_TRUE (button (3)->isOutOfView());

        // Dashed: the middle of the outline stays empty.
        const auto snapshot = zoomport.createComponentSnapshot (zoomport.getLocalBounds(), false);
        // Slice 2 is unlit and filled, so a different colour at 3's centre shows 3's middle is not
        // filled.
        EXPECT_NE (snapshot.getPixelAt (juce::roundToInt (centreOf (3).x), juce::roundToInt (centreOf (3).y)),
                   snapshot.getPixelAt (juce::roundToInt (centreOf (2).x), juce::roundToInt (centreOf (2).y)));

        input.click (centreOf (3));
        // The out-of-view button takes no click, so nothing gets lit.
        EXPECT_EQ (activeStep(), IdList()) << "the click fell through to the canvas";

        // The rectangle 290..410 by -10..110 encloses slice 3 (300..400 by 0..100) and nothing
        // else; slice 2 ends at 250.
        const auto corner = at (290, -10), farCorner = at (410, 110);
        input.stroke ({ corner, farCorner });
        EXPECT_EQ (activeStep(), IdList()) << "a plain lasso skips it";

        // Only with alt does the lasso put slice 3 back into the view and clear its out-of-view
        // mark.
        input.stroke ({ corner, farCorner }, juce::ModifierKeys::altModifier);
        EXPECT_TRUE (model->views.getActiveView().slices.contains (3));
        EXPECT_FALSE (button (3)->isOutOfView());
    }

    TEST_F (SliceCanvas, WhereSlicesOverlapTheFirstCreatedTakesTheClick)
    {
        // 75, 75 is inside 1 (0..100) and 4 (50..200 by 50..150); slice 1, created first, gets the
        // click.
        input.click (at (75, 75)); // inside 1 and 4
        EXPECT_EQ (activeStep(), IdList (1));

        // 175, 125 is below slice 2 (which ends at 100 down) yet inside 4, so 4 is lit beside 1.
        input.click (at (175, 125)); // inside 4 only
        EXPECT_EQ (activeStep(), IdList (1, 4));
    }

    TEST_F (SliceCanvas, AMiddleButtonDragPansAndLeavesTheStep)
    {
        const auto before = at (0, 0);
        const auto from = centreOf (2), to = from + juce::Point<float> (60, 30);
        // The middle button pans even over a slice, so nothing is lit.
        input.press (from, {}, juce::ModifierKeys::middleButtonModifier);
        input.drag (to);
        input.release (to);

        // The composition origin moves by the drag's 60 by 30 window pixels, within 2 pixels.
        EXPECT_NEAR (at (0, 0).x, before.x + 60, 2.0f);
        EXPECT_NEAR (at (0, 0).y, before.y + 30, 2.0f);
        EXPECT_EQ (activeStep(), IdList());
        EXPECT_TRUE (undoHistory().isEmpty());
        // Pan mode ends with the release.
        EXPECT_FALSE (zoomport.isPanMode());
    }

    TEST_F (SliceCanvas, AGestureCommitsToTheStepActiveAtMouseDown)
    {
        // The press comes while step 0 is active.
        input.press (centreOf (1));
        input.drag (centreOf (1) + juce::Point<float> (3, 3));

        // Preview playback moves on meanwhile.
        model->steps.skipToStep (2, false);

        input.drag (centreOf (2));
        input.release (centreOf (2));
        // Playback has moved on to step 2 and stays there.
        EXPECT_EQ (model->dataManager.getActiveStep(), 2);

        // The stroke still lands in step 0, where it began, and step 2 stays empty.
        EXPECT_EQ (model->steps.getStepSliceIds (0, 0), IdList (1, 2));
        EXPECT_EQ (model->steps.getStepSliceIds (0, 2), IdList());
        EXPECT_EQ (model->dataManager.getUndoManager().getUndoDescription(), "Set Current Step");
    }

    TEST_F (SliceCanvas, ARefreshDuringAGestureShowsTheStepAsTheModelHoldsIt)
    {
        // Called first so the buttons start in line with the model.
        preview->stepsChanged();
        input.press (centreOf (1));
        input.drag (centreOf (1) + juce::Point<float> (3, 3));
        // The drag lights slice 1 on its button before any edit reaches the model.
        ASSERT_TRUE (button (1)->getToggleState()) << "a drag lights the slice before the edit is made";

        // The step is as it was when the buttons were last refreshed, but the gesture changed them.
        model->refreshAll();
        // refreshAll shows the model's step, which is still empty, so the button goes dark
        // mid-gesture.
        EXPECT_FALSE (button (1)->getToggleState());
        input.release (centreOf (1) + juce::Point<float> (3, 3));
    }

    // One lasso case: the modifiers held and the lit step before and after.
    struct LassoCase
    {
        const char* name;
        juce::ModifierKeys mods;
        IdList litBefore;
        IdList litAfter;
    };

    // The lasso touches 2 and 3: plain toggles (1, 2 gives 1, 3), shift lights (1 gives 1, 2, 3),
    // ctrl darkens (1, 2 gives 1) and ctrl with shift still darkens (2, 3 gives none).
    const LassoCase lassoCases[] {
        { "PlainToggles",        {},                                { 1, 2 }, { 1, 3 } },
        { "ShiftLights",         juce::ModifierKeys::shiftModifier, { 1 },    { 1, 2, 3 } },
        { "CtrlDarkens",         juce::ModifierKeys::ctrlModifier,  { 1, 2 }, { 1 } },
        { "CtrlWinsOverShift",   juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, { 2, 3 }, {} },
    };

    class SliceCanvasLasso : public SliceCanvas, public testing::WithParamInterface<LassoCase> {};

    TEST_P (SliceCanvasLasso, AppliesToEverySliceItTouches)
    {
        const auto& c = GetParam();
        model->steps.setActiveStepSliceIds (c.litBefore);
        model->dataManager.getUndoManager().clearUndoHistory();

        // From above the row, over the top of 2 and 3.
        input.stroke ({ at (200, -20), at (320, 20) }, c.mods);

        EXPECT_EQ (activeStep(), c.litAfter);
        // Every case changes something, so each lasso is exactly one edit.
        EXPECT_EQ (undoHistory(), juce::StringArray ("Set Current Step"));
    }

    INSTANTIATE_TEST_SUITE_P (SliceCanvas, SliceCanvasLasso, testing::ValuesIn (lassoCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (SliceCanvas, AnAltLassoThatTouchesNoSliceStillPassesTheUnchangedStep)
    {
        model->steps.setActiveStepSliceIds ({ 2 });
        model->dataManager.getUndoManager().clearUndoHistory();

        const auto viewBefore = model->views.getActiveView().slices;

        // 260..290 by 110..140 touches no slice: 2 ends at 250 across, 3 starts at 300 and 4 ends
        // at 200.
        input.stroke ({ at (260, 110), at (290, 140) }, juce::ModifierKeys::altModifier);

        EXPECT_EQ (activeStep(), IdList (2));
        // Neither the step nor the view changes when the alt lasso touches nothing.
        EXPECT_EQ (model->views.getActiveView().slices, viewBefore);
    }

    TEST_F (SliceCanvas, TheNameShowsOnlyWhileTheMouseIsOverTheSlice)
    {
        auto labelPixels = [this]
        {
            const auto image = zoomport.createComponentSnapshot (zoomport.getLocalBounds(), false);
            // Only slice 2's box is searched, so a label drawn elsewhere is not counted.
            const auto area = zoomport.getLocalArea (preview, juce::Rectangle<float> (150, 0, 100, 100)).toNearestInt();
            int count = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    count += image.getPixelAt (x, y) == juce::Colour (0xFF002033) ? 1 : 0;
            return count;
        };

        // 350, 140 lies below slice 3 and outside every slice.
        input.move (at (350, 140));
        EXPECT_EQ (labelPixels(), 0);

        input.move (centreOf (2));
        EXPECT_GT (labelPixels(), 20) << "\"Slice 2\" in the darkest flat blue";

        // Moving off the slice takes the label away again.
        input.move (at (350, 140));
        EXPECT_EQ (labelPixels(), 0);
    }

    TEST_F (SliceCanvas, EachButtonCoversItsOwnSliceOnly)
    {
        // The preview spans exactly the 400 x 150 composition.
        EXPECT_EQ (preview->getBounds(), juce::Rectangle<int> (0, 0, 400, 150));
        EXPECT_TRUE (button (2)->getBounds().contains (juce::Rectangle<int> (150, 0, 100, 100)));
        // Slice 2's button covers its box with at most 3 pixels to spare across, so it does not
        // reach into its neighbours.
        EXPECT_LE (button (2)->getWidth(), 103);
        // Slice 1 is the last child of the preview, so it is drawn on top and takes clicks first.
        EXPECT_EQ (preview->getIndexOfChildComponent (button (1)), preview->getNumChildComponents() - 1) << "first slice in front";
    }

    TEST_F (SliceCanvas, UndoAndRedoOfAStepEditKeepTheButtonsAndShowTheStepAsItWas)
    {
        const auto before = buttons();
        // The pixel at 2's centre before the click, to compare against after undo.
        const auto unlit = pixelAt (centreOf (2));
        input.click (centreOf (2));
        const auto lit = pixelAt (centreOf (2));
        ASSERT_NE (lit, unlit);

        model->undo();
        // Undo and redo leave the very same buttons and only repaint them.
        EXPECT_EQ (buttons(), before);
        EXPECT_FALSE (button (2)->getToggleState());
        EXPECT_EQ (pixelAt (centreOf (2)), unlit);

        model->redo();
        EXPECT_EQ (buttons(), before);
        EXPECT_TRUE (button (2)->getToggleState());
        EXPECT_EQ (pixelAt (centreOf (2)), lit);
    }

    TEST_F (SliceCanvas, ARelinkToOtherScreensBuildsTheButtonsAnew)
    {
        model->steps.setActiveStepSliceIds ({ 2 });
        // Copies a fixture folder into the private home's Arena folder, so the relink reads a
        // different setup.
        juce::File (VANTOR_TEST_FIXTURES).getChildFile ("stage-show").copyDirectoryTo (home.getDocuments().getChildFile ("Resolume Arena"));
        model->relinkOutputSetup();
        // Lets the posted rebuild run before the buttons are checked.
        pumpPostedMessages();

        // The new setup gives 22 buttons and none of them has the old id 2.
        ASSERT_EQ (preview->getSliceButtons().size(), 22);
        EXPECT_EQ (button (2), nullptr);
        EXPECT_TRUE (preview->isVisible());
        int showing = 0;
        for (auto* b : preview->getSliceButtons())
        {
            // Each new button belongs to the preview, and at least one of them is on screen.
            EXPECT_EQ (b->getParentComponent(), preview);
            showing += b->isShowing() ? 1 : 0;
        }
        EXPECT_GT (showing, 0);
        // A relink is not an undoable edit.
        EXPECT_TRUE (undoHistory().isEmpty());
    }

    /** A slice far smaller than the grid editor's dot. */
    class TinySliceCanvas : public CanvasTest
    {
    protected:
        void SetUp() override
        {
            // Slice 2 is 1 x 1 at 350, 125, far smaller than the grid dot.
            start ({ makeScreen (100, { makeSlice (1, 0, 0, 100, 100), makeSlice (2, 350, 125, 1, 1) }) }, { 400, 150 });
        }

        juce::Colour pixelAt (float x, float y)
        {
            const auto point = at (x, y).roundToInt();
            return zoomport.createComponentSnapshot (zoomport.getLocalBounds(), false).getPixelAt (point.x, point.y);
        }
    };

    TEST_F (TinySliceCanvas, TheGridDotOfATinySliceStaysInsideItsButton)
    {
        // 380, 140 is outside both slices and serves as the background colour.
        const auto background = pixelAt (380, 140);
        // Beside the slice's button, yet within the dot's width of its centre.
        const auto besideTheSlice = juce::Point<float> (348.3f, 125.5f);
        // Before grid editing the point 1.7 pixels left of the slice shows only background.
        ASSERT_EQ (pixelAt (besideTheSlice.x, besideTheSlice.y), background);

        model->grid.setEditing (true);

        // With grid editing on the dot shows at the slice's centre, 350.5, 125.5.
        EXPECT_NE (pixelAt (350.5f, 125.5f), background) << "the dot shows on the slice";
        // Yet the point beside the slice is still background: the dot is cut off at the button's
        // edge.
        EXPECT_EQ (pixelAt (besideTheSlice.x, besideTheSlice.y), background);
    }

    /** Slices whose outlines are drawn as shapes or, when they are upright rectangles, filled
        as rectangles: each row names a slice and whether it fills its whole box. */
    class SliceShapeCanvas : public CanvasTest
    {
    protected:
        // Builds a closed polygon through the corners in order and uses it as both the input and
        // the output shape; at least one corner is needed, since the first is read without a
        // check.
        static Slice sliceOf (juce::int64 id, std::initializer_list<juce::Point<float>> corners)
        {
            auto slice = makeSlice (id, 0, 0, 1, 1);
            slice.inputRect.clear();
            slice.inputRect.startNewSubPath (*corners.begin());
            for (auto corner = corners.begin() + 1; corner != corners.end(); ++corner)
                slice.inputRect.lineTo (*corner);
            slice.inputRect.closeSubPath();
            slice.output = slice.inputRect;
            return slice;
        }

        void SetUp() override
        {
            // The composition is 700 x 150, wide enough for all five slices, which stand side by
            // side.
            start ({ makeScreen (100, {
                         // An upright rectangle, corner after corner the other way round.
                         sliceOf (1, { { 0, 0 }, { 0, 100 }, { 100, 100 }, { 100, 0 } }),
                         // A diamond, a rotated square, a triangle and a bow tie: all four have
                         // their points on their boxes' corners or sides, yet none fills its box.
                         sliceOf (2, { { 200, 0 }, { 250, 50 }, { 200, 100 }, { 150, 50 } }),
                         sliceOf (3, { { 300, 0 }, { 400, 0 }, { 300, 100 } }),
                         sliceOf (4, { { 450, 0 }, { 550, 100 }, { 550, 0 }, { 450, 100 } }),
                         // An upright rectangle as an import writes it.
                         makeSlice (5, 600, 0, 100, 100) }) },
                   { 700, 150 });
        }

        juce::Colour pixelAt (juce::Point<float> point)
        {
            const auto at = zoomport.getLocalPoint (preview, point).roundToInt();
            return zoomport.createComponentSnapshot (zoomport.getLocalBounds(), false).getPixelAt (at.x, at.y);
        }
    };

    TEST_F (SliceShapeCanvas, OnlyUprightRectanglesFillTheirWholeBox)
    {
        // 650, 140 lies below slice 5, which ends at 100 down, so it shows the background.
        const auto background = pixelAt ({ 650.0f, 140.0f });
        // A point inside each shape, and one inside its box that only a rectangle covers.
        const struct
        {
            juce::int64 id;
            juce::Point<float> inside, onlyInTheBox;
            bool fillsItsBox;
        } cases[] = {
            { 1, { 50, 50 }, { 6, 94 }, true },
            { 2, { 200, 50 }, { 156, 94 }, false },
            { 3, { 320, 20 }, { 394, 94 }, false },
            { 4, { 460, 50 }, { 500, 10 }, false },
            { 5, { 650, 50 }, { 606, 94 }, true },
        };

        for (const auto& shapeCase : cases)
        {
            SCOPED_TRACE ("slice " + juce::String (shapeCase.id));
            EXPECT_NE (pixelAt (shapeCase.inside), background) << "the slice shows";
            // A box point shows the slice exactly when the slice is an upright rectangle.
            EXPECT_EQ (pixelAt (shapeCase.onlyInTheBox) != background, shapeCase.fillsItsBox);
        }

        // Lit, a rectangle is drawn in the lit colour over its whole box as well.
        const auto unlit = pixelAt ({ 606.0f, 94.0f });
        model->steps.setActiveStepSliceIds ({ 5 });
        // Lighting slice 5 changes even its box's corner pixel, so the lit colour fills the whole
        // box too.
        EXPECT_NE (pixelAt ({ 606.0f, 94.0f }), unlit);
        EXPECT_NE (pixelAt ({ 606.0f, 94.0f }), background);
    }
}
