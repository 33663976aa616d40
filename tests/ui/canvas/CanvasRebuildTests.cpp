#include "CanvasTestSupport.h"
#include "lookandfeel/Palette.h"

#include <vector>

using namespace vantor;
using namespace vantor::test;

namespace
{
    constexpr int perTurn = Preview::buttonsPerTurn;
    constexpr int cell = 10;
    constexpr int columns = 100;

    /** `count` slices of 8 x 8 on a grid of 10-pixel cells, 100 to a row, ids from `firstId` on,
        split into screens of 3,000. */
    juce::Array<Screen> gridScreens (juce::int64 firstId, int count)
    {
        juce::Array<Screen> screens;
        for (int i = 0; i < count; ++i)
        {
            if (i % 3000 == 0)
                screens.add (makeScreenOf (firstId + i, {}));
            screens.getReference (screens.size() - 1)
                .slices.add (makeRectangularSlice (firstId + i, (float) (i % columns * cell + 1), (float) (i / columns * cell + 1), 8, 8));
        }
        return screens;
    }

    juce::Point<int> compositionFor (int count) { return { columns * cell, (count + columns - 1) / columns * cell }; }

    class CanvasRebuild : public CanvasTest
    {
    protected:
        bool pumpUntilBuilt() { return pumpMessagesUntil ([this] { return ! preview->isBuilding(); }, 20000); }

        /** Holds the build's clock still: no turn comes on its own until `takeTurnsUntil` moves
            it on or it is released. */
        void holdTurnClock()
        {
            heldTime = Preview::realTime();
            preview->setTurnClock ([this] { return heldTime; });
        }

        /** Moves the held clock on by more than the pause between turns, once at a time, until
            `reached`: the build is then seen as the turn that reached it left it, however busy
            the machine (one pass over the posted messages may otherwise take several turns). */
        bool takeTurnsUntil (const std::function<bool()>& reached)
        {
            for (int step = 0; step < 200 && ! reached(); ++step)
            {
                heldTime += 10.0;
                pumpMessagesUntil (reached, 100);
            }
            return reached();
        }

        void releaseTurnClock() { preview->setTurnClock (Preview::realTime); }

        double heldTime = 0.0;

        /** Replaces the document's screens, as an import or a relink does, and tells the panels. */
        void replaceScreens (const juce::Array<Screen>& screens, juce::Point<int> composition)
        {
            auto node = model->dataManager.getOrCreateChild (DocumentIds::screens);
            node.removeAllChildren (nullptr);
            for (const auto& screen : screens)
                node.appendChild (screen.toValueTree(), nullptr);
            node.setProperty ("x", composition.x, nullptr);
            node.setProperty ("y", composition.y, nullptr);
            model->refreshAll();
        }

        juce::Colour colourOf (juce::int64 id)
        {
            const auto centre = zoomport.getLocalPoint (preview, button (id)->getOutline().getBounds().getCentre()).roundToInt();
            return zoomport.createComponentSnapshot ({ centre.x, centre.y, 1, 1 }, false).getPixelAt (0, 0);
        }

        /** Every slice of the screens has its button, in screen and slice order, over its own
            outline, with the first slice in front. */
        void expectButtonsFor (const juce::Array<Screen>& screens)
        {
            const auto& buttons = preview->getSliceButtons();
            int index = 0;
            for (const auto& screen : screens)
                for (const auto& slice : screen.slices)
                {
                    ASSERT_LT (index, buttons.size());
                    auto* b = buttons[index];
                    EXPECT_EQ (b->getSlice().uniqueId, slice.uniqueId);
                    EXPECT_EQ (b->getScreen().uniqueId, screen.uniqueId);
                    EXPECT_EQ (b->getBounds(), b->getOutlineBox());
                    EXPECT_EQ (preview->getIndexOfChildComponent (b), preview->getNumChildComponents() - 1 - index);
                    ++index;
                }
            EXPECT_EQ (buttons.size(), index);
            EXPECT_EQ (preview->getNumChildComponents(), index);
        }
    };

    bool isNear (juce::Colour colour, juce::Colour expected)
    {
        const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 4; };
        return near (colour.getRed(), expected.getRed()) && near (colour.getGreen(), expected.getGreen())
               && near (colour.getBlue(), expected.getBlue());
    }

    TEST_F (CanvasRebuild, ALargeSetupIsBuiltOverSeveralTurnsWhileTheMessageLoopRuns)
    {
        const auto count = 2 * perTurn + 7;
        const auto screens = gridScreens (1, count);
        start (screens, compositionFor (count));

        // Hidden and without buttons meanwhile, but already of the composition's size for the fit.
        EXPECT_TRUE (preview->isBuilding());
        EXPECT_FALSE (preview->isVisible());
        EXPECT_TRUE (preview->getSliceButtons().isEmpty());
        EXPECT_EQ (preview->getBounds(), juce::Rectangle<int> (0, 0, columns * cell, count / columns * cell + cell));

        // A step edit while the buttons are made: the build goes on and shows it.
        model->steps.setActiveStepSliceIds ({ 1, count });

        // One turn each time the pause between turns has passed, whole turns at a time: while the
        // pause has not passed again, the loop's own turns come round and the build gives way.
        holdTurnClock();
        std::vector<int> madeAfterEachTurn;
        while (preview->isBuilding() && madeAfterEachTurn.size() < 10)
        {
            const auto before = preview->getNumChildComponents();
            ASSERT_TRUE (takeTurnsUntil ([&] { return preview->getNumChildComponents() != before; }));
            pumpMessagesFor (20);
            madeAfterEachTurn.push_back (preview->getNumChildComponents());
        }
        releaseTurnClock();
        ASSERT_FALSE (preview->isBuilding());
        EXPECT_EQ (madeAfterEachTurn, (std::vector<int> { perTurn, 2 * perTurn, count }));

        EXPECT_TRUE (preview->isVisible());
        expectButtonsFor (screens);
        EXPECT_TRUE (button (1)->getToggleState());
        EXPECT_TRUE (button (count)->getToggleState());
        EXPECT_FALSE (button (2)->getToggleState());

        // As painted: lit in the first turn's part and in the last one's, dark between.
        EXPECT_TRUE (isNear (colourOf (1), Palette::flatOrangeColour));
        EXPECT_TRUE (isNear (colourOf (count), Palette::flatOrangeColour));
        EXPECT_TRUE (isNear (colourOf (2), Palette::flatAccentDarkColour));

        // And it answers as a canvas built at once does: a click is one more edit.
        const auto edits = undoHistory().size();
        input.click (zoomport.getLocalPoint (preview, button (perTurn + 3)->getOutline().getBounds().getCentre()));
        EXPECT_EQ (activeStep(), IdList (1, count, perTurn + 3));
        EXPECT_EQ (undoHistory().size(), edits + 1);
    }

    TEST_F (CanvasRebuild, ASetupOfOneTurnIsBuiltWithinTheCall)
    {
        const auto screens = gridScreens (1, perTurn);
        start (screens, compositionFor (perTurn));

        EXPECT_FALSE (preview->isBuilding());
        EXPECT_TRUE (preview->isVisible());
        expectButtonsFor (screens);
    }

    struct ReplacementCase
    {
        const char* name;
        int count;
        bool oldSetShown; // else the newer screens come while the first set is being made
    };

    class NewerScreensDuringABuild : public CanvasRebuild, public testing::WithParamInterface<ReplacementCase>
    {
    };

    TEST_P (NewerScreensDuringABuild, ReplaceItCleanly)
    {
        const auto count = 5 * perTurn + 7;
        start (gridScreens (1, count), compositionFor (count));
        if (GetParam().oldSetShown)
        {
            ASSERT_TRUE (pumpUntilBuilt());
            holdTurnClock();
            replaceScreens (gridScreens (500000, count), compositionFor (count));
            // Some of the shown buttons gone.
            ASSERT_TRUE (takeTurnsUntil ([&] { return preview->getNumChildComponents() < count; }));
        }
        else
        {
            // Some of the first set made.
            holdTurnClock();
            ASSERT_TRUE (takeTurnsUntil ([&] { return preview->getNumChildComponents() > 0; }));
        }
        ASSERT_TRUE (preview->isBuilding());
        ASSERT_GT (preview->getNumChildComponents(), 0);
        releaseTurnClock();

        const auto newer = gridScreens (1000000, GetParam().count);
        replaceScreens (newer, compositionFor (GetParam().count));
        ASSERT_TRUE (pumpUntilBuilt());

        EXPECT_TRUE (preview->isVisible());
        expectButtonsFor (newer);
        EXPECT_EQ (button (1), nullptr);
        EXPECT_EQ (button (500000), nullptr);
    }

    INSTANTIATE_TEST_SUITE_P (Canvas, NewerScreensDuringABuild,
                              testing::Values (ReplacementCase { "AFewSlicesWhileTheFirstAreMade", 3, false },
                                               ReplacementCase { "ManySlicesWhileTheFirstAreMade", perTurn + 1, false },
                                               ReplacementCase { "ManySlicesWhileTheShownAreTakenAway", 3 * perTurn, true }),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (CanvasRebuild, ThePreviewCanGoMidBuild)
    {
        const auto count = 2 * perTurn + 7;
        start (gridScreens (1, count), compositionFor (count));
        ASSERT_TRUE (preview->isBuilding());

        zoomport.setContent (nullptr);
        preview = nullptr;
        model.reset();
        pumpMessagesFor (20);
    }
} // namespace
