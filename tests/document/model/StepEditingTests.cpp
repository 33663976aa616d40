/*
 * Drives StepManager through ModelFixture and checks each sequence edit for the steps it leaves
 * lit, the undo description and grouping it records, the panels it notifies, and whether the
 * sequences exchange file is written. Fill and skip behaviour is table-driven through the Filling
 * and Skipping suites. In the expected strings, each step that holds a node shows as index:ids,
 * with steps separated by spaces. An empty node shows as "3:" and a step without a node not at
 * all.
 */
#include "ModelFixture.h"
#include "keys/DocumentIds.h"

using namespace vantor;

namespace
{
class StepEditing : public ModelFixture
{
};

// lit maps a step index to the slice ids lit there before the fill. last is the index of the final
// step, so 9 means ten steps. expected uses the index:ids form.
struct FillCase
{
    const char* name;
    std::map<int, juce::Array<juce::int64>> lit;
    int last;
    bool pingPong;
    const char* expected;
};

class Filling : public StepEditing, public testing::WithParamInterface<FillCase>
{
};

// move runs after the active step has been set to activeBefore, and notifies says whether both
// panels hear of it.
struct SkipCase
{
    const char* name;
    int last;
    int activeBefore;
    std::function<void (StepManager&)> move;
    int activeAfter;
    bool notifies;
};

class Skipping : public StepEditing, public testing::WithParamInterface<SkipCase>
{
};
} // namespace

// getLastStep gives an index, so 15 here means sixteen steps.
TEST_F (StepEditing, ANewSequenceHasSixteenEmptyStepsWithoutNodes)
{
    EXPECT_EQ (steps.getLastStep(), 15);
    EXPECT_TRUE (steps.getActiveStepSliceIds().isEmpty());
    EXPECT_EQ (describeActiveSteps(), "");
}

// The earlier skip is not its own transaction, and only what follows startChecking is expected
// from panels. Duplicate ids such as the two 7s are kept in order. The two undos step back first
// to the list of 7s and then to nothing, so each set is a transaction of its own.
TEST_F (StepEditing, SetCurrentStepIsOneUndoableTransactionThatNotifiesEveryPanel)
{
    steps.skipToStep (2, false);
    startChecking();

    steps.setActiveStepSliceIds ({ 7, 5, 7 });

    EXPECT_EQ (describeActiveSteps(), "2:7,5,7");
    EXPECT_EQ (undo().getUndoDescription(), "Set Current Step");
    EXPECT_EQ (panels.take(), "a.steps b.steps");

    steps.setActiveStepSliceIds ({ 1 });
    EXPECT_EQ (describeActiveSteps(), "2:1");

    ASSERT_TRUE (undo().undo());
    EXPECT_EQ (describeActiveSteps(), "2:7,5,7");
    ASSERT_TRUE (undo().undo());
    EXPECT_EQ (describeActiveSteps(), "");
    ASSERT_TRUE (undo().redo());
    EXPECT_EQ (describeActiveSteps(), "2:7,5,7");
}

// Removing the file before each part makes its reappearance proof of a write. Skip, next and
// previous only move the active step and leave the file absent, while clearSequence writes it
// again.
TEST_F (StepEditing, EditsRewriteSequencesDatAndMarkTheDocumentWhileMovingTheActiveStepWritesNothing)
{
    steps.skipToStep (2, false);
    removeExchangeFile ("sequences");

    steps.setActiveStepSliceIds ({ 7, 5 });

    const auto written = readExchangeFile ("sequences");
    ASSERT_TRUE (written.isValid());
    EXPECT_TRUE (written.isEquivalentTo (data.getOrCreateChild (DocumentIds::sequences)));
    EXPECT_FALSE (data.isSaved());

    removeExchangeFile ("sequences");
    steps.skipToStep (5, true);
    steps.nextStep (true);
    steps.previousStep();
    EXPECT_FALSE (readExchangeFile ("sequences").isValid());

    steps.clearSequence();
    EXPECT_TRUE (readExchangeFile ("sequences").isValid());
}

// An empty list still leaves a node on step 0, shown as "0:" rather than as nothing.
TEST_F (StepEditing, SettingAnEmptyListLeavesAnEmptyNode)
{
    steps.setActiveStepSliceIds ({});
    EXPECT_EQ (describeActiveSteps(), "0:");
}

// After changeStepCount(3), steps 0 to 3 each end with an empty node. One undo brings back both
// lit steps, so every write lands in a single transaction.
TEST_F (StepEditing, ClearSequenceGivesEveryStepAnEmptyNodeInOneTransaction)
{
    steps.changeStepCount (3);
    lightSteps ({ { 1, { 4 } }, { 3, { 5, 6 } } });
    startChecking();

    steps.clearSequence();

    EXPECT_EQ (describeActiveSteps(), "0: 1: 2: 3:");
    EXPECT_EQ (panels.take(), "a.steps b.steps");
    undo().undo();
    EXPECT_EQ (describeActiveSteps(), "1:4 3:5,6");
}

// The undo description is checked only when the fill changed the steps; OneStepOnly leaves "0:1"
// as it was, yet both panels are still notified.
TEST_P (Filling, CopiesTheLitPartOverTheRest)
{
    const auto& c = GetParam();
    steps.changeStepCount (c.last);
    lightSteps (c.lit);
    startChecking();
    const auto before = describeActiveSteps();

    steps.fillSequence (c.pingPong);

    EXPECT_EQ (describeActiveSteps(), c.expected);
    if (before != c.expected)
    {
        EXPECT_EQ (undo().getUndoDescription(), "Fill Sequence");
    }
    EXPECT_EQ (panels.take(), "a.steps b.steps");
}

// With steps 0 to 3 lit and last 9, repeating gives step 4 a copy of step 0 and step 9 a copy of
// step 1. Ping-pong runs back without repeating the end: 4 gets 2, 5 gets 1, 6 gets 0, then 7 gets
// 1 up to 9 getting 3. In the gaps case, unlit step 1 is copied into step 4 as an empty node.
INSTANTIATE_TEST_SUITE_P (
    StepManager, Filling,
    testing::Values (
        FillCase { "RepeatFromTheStart", { { 0, { 10 } }, { 1, { 11 } }, { 2, { 12 } }, { 3, { 13 } } }, 9, false,
                   "0:10 1:11 2:12 3:13 4:10 5:11 6:12 7:13 8:10 9:11" },
        FillCase { "PingPong", { { 0, { 10 } }, { 1, { 11 } }, { 2, { 12 } }, { 3, { 13 } } }, 9, true,
                   "0:10 1:11 2:12 3:13 4:12 5:11 6:10 7:11 8:12 9:13" },
        FillCase { "OnlyStepZeroRepeat", { { 0, { 1, 2 } } }, 3, false, "0:1,2 1:1,2 2:1,2 3:1,2" },
        FillCase { "OnlyStepZeroPingPong", { { 0, { 1, 2 } } }, 3, true, "0:1,2 1:1,2 2:1,2 3:1,2" },
        FillCase { "GapsInsideTheLitPartAreCopiedToo", { { 0, { 1 } }, { 2, { 3 } } }, 5, false, "0:1 2:3 3:1 4: 5:3" },
        FillCase { "OneStepOnly", { { 0, { 1 } } }, 0, false, "0:1" }),
    [] (const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

// Shrinking to last 3 drops the nodes at steps 4 and 15 and notifies sequences as well as steps.
// Growing back to 15 leaves step 4 empty, and only the two undos, one per count change, restore
// the dropped steps.
TEST_F (StepEditing, ChangeStepCountDropsStepsAboveTheNewLastAndGrowsBackEmpty)
{
    lightSteps ({ { 2, { 1 } }, { 4, { 2 } }, { 15, { 3 } } });
    startChecking();

    EXPECT_EQ (steps.changeStepCount (3), 3);
    EXPECT_EQ (describeActiveSteps(), "2:1");
    EXPECT_EQ (panels.take(), "a.steps a.sequences b.steps b.sequences");
    EXPECT_EQ (undo().getUndoDescription(), "Change Step Count");

    EXPECT_EQ (steps.changeStepCount (15), 15);
    EXPECT_TRUE (steps.getStepSliceIds (0, 4).isEmpty());

    undo().undo();
    undo().undo();
    EXPECT_EQ (describeActiveSteps(), "2:1 4:2 15:3");
}

// Accepted last indices run from 0 to 1023. A refused value returns the current last, 15, and
// notifies nobody. removeStep at 0 and addStep at 1023 are both refused at the bounds, and these
// refused calls still leave a repetitiveStrain count of one.
TEST_F (StepEditing, StepCountsOutsideOneTo1024StepsAreRefused)
{
    startChecking();
    for (int refused : { -1, 1024, 5000 })
    {
        EXPECT_EQ (steps.changeStepCount (refused), 15);
        EXPECT_EQ (panels.take(), "");
    }

    steps.changeStepCount (0);
    EXPECT_EQ (steps.removeStep(), 0) << "a sequence keeps at least one step";
    steps.changeStepCount (1023);
    EXPECT_EQ (steps.addStep(), 1023);
    EXPECT_EQ (achievements.getAchievement (Achievement::repetitiveStrain).count, 1) << "counted even when refused";
}

// The threshold is a step count: last index 63 means 64 steps, while 62 means 63.
TEST_F (StepEditing, SixtyFourStepsOrMoreCountShowingOff)
{
    steps.changeStepCount (62);
    EXPECT_FALSE (achievements.getAchievement (Achievement::showingOff).triggered);
    steps.changeStepCount (63);
    EXPECT_TRUE (achievements.getAchievement (Achievement::showingOff).triggered);
}

// Copying step 1 to step 20, past last 15, raises last to 20 and moves the active step to the
// target. Undo restores both last 15 and active step 1.
TEST_F (StepEditing, SingleCopyAboveTheLastStepRaisesItAndUndoRestoresTheActiveStep)
{
    lightSteps ({ { 1, { 8, 9 } } });
    steps.skipToStep (1, false);
    startChecking();

    steps.copyStep (1, 20, false);

    EXPECT_EQ (describeActiveSteps(), "1:8,9 20:8,9");
    EXPECT_EQ (steps.getLastStep(), 20);
    EXPECT_EQ (steps.getActiveStepIndex(), 20);
    EXPECT_EQ (undo().getUndoDescription(), "Copy Step");
    EXPECT_EQ (panels.take(), "a.steps b.steps");

    undo().undo();
    EXPECT_EQ (describeActiveSteps(), "1:8,9");
    EXPECT_EQ (steps.getLastStep(), 15);
    EXPECT_EQ (steps.getActiveStepIndex(), 1);
}

// Starting at step 2 with distance 3, copies land on 5, 8, 11 and 14, and then 14 + 3 = 17 wraps
// to 1 in sixteen steps. The active step becomes the target 5, distance 3 triggers
// waltzingMathilda but not overAndOver, and undo returns the active step to 0.
TEST_F (StepEditing, MultiCopyWritesEveryStepAtTheDistanceAndWrapsAround)
{
    lightSteps ({ { 2, { 42 } } });
    startChecking();

    steps.copyStep (2, 5, true);

    EXPECT_EQ (describeActiveSteps(), "1:42 2:42 5:42 8:42 11:42 14:42");
    EXPECT_EQ (steps.getActiveStepIndex(), 5);
    EXPECT_EQ (undo().getUndoDescription(), "Multi Copy Step");
    EXPECT_TRUE (achievements.getAchievement (Achievement::waltzingMathilda).triggered);
    EXPECT_FALSE (achievements.getAchievement (Achievement::overAndOver).triggered);

    undo().undo();
    EXPECT_EQ (describeActiveSteps(), "2:42");
    EXPECT_EQ (steps.getActiveStepIndex(), 0);
}

// Distance 1, from step 3 to step 4, reaches all sixteen steps, 0 to 15 included, and triggers
// overAndOver.
TEST_F (StepEditing, MultiCopyAtDistanceOneCopiesIntoEveryStep)
{
    lightSteps ({ { 3, { 1, 2 } } });
    steps.copyStep (3, 4, true);

    for (int i = 0; i <= 15; ++i)
        EXPECT_EQ (steps.getStepSliceIds (0, i), (IdList { 1, 2 })) << i;
    EXPECT_TRUE (achievements.getAchievement (Achievement::overAndOver).triggered);
}

// Copying a step onto itself, in either mode, changes nothing and notifies no panel.
TEST_F (StepEditing, CopyOntoItselfChangesNothing)
{
    lightSteps ({ { 3, { 1 } } });
    startChecking();
    steps.copyStep (3, 3, true);
    steps.copyStep (3, 3, false);
    EXPECT_EQ (describeActiveSteps(), "3:1");
    EXPECT_EQ (panels.take(), "");
}

TEST_P (Skipping, MovesTheActiveStepWithinTheSequence)
{
    const auto& c = GetParam();
    steps.changeStepCount (c.last);
    steps.skipToStep (c.activeBefore, false);
    startChecking();

    c.move (steps);

    EXPECT_EQ (steps.getActiveStepIndex(), c.activeAfter);
    EXPECT_EQ (panels.take(), c.notifies ? "a.steps b.steps" : "");
}

// A skip past last stops at last, while 1024, past the highest possible step 1023, is ignored and
// notifies nobody. A skip onto the current step still notifies. Next and previous wrap between 0
// and last, at both 15 and 1023.
INSTANTIATE_TEST_SUITE_P (
    StepManager, Skipping,
    testing::Values (
        SkipCase { "ToAStep", 15, 0, [] (StepManager& s) { s.skipToStep (7, true); }, 7, true },
        SkipCase { "ToTheActiveStepStillNotifies", 15, 7, [] (StepManager& s) { s.skipToStep (7, true); }, 7, true },
        SkipCase { "BeyondTheLastStopsAtTheLast", 15, 0, [] (StepManager& s) { s.skipToStep (20, true); }, 15, true },
        SkipCase { "AboveStep999InALongSequence", 1023, 0, [] (StepManager& s) { s.skipToStep (1000, true); }, 1000, true },
        SkipCase { "ToTheHighestStep", 1023, 0, [] (StepManager& s) { s.skipToStep (1023, true); }, 1023, true },
        SkipCase { "BeyondTheHighestStepIsIgnored", 1023, 5, [] (StepManager& s) { s.skipToStep (1024, true); }, 5, false },
        SkipCase { "NextPast999", 1023, 999, [] (StepManager& s) { s.nextStep (true); }, 1000, true },
        SkipCase { "NextWrapsToTheFirst", 15, 15, [] (StepManager& s) { s.nextStep (false); }, 0, true },
        SkipCase { "PreviousWrapsToTheLast", 15, 0, [] (StepManager& s) { s.previousStep(); }, 15, true },
        SkipCase { "NextWrapsFromTheHighestStep", 1023, 1023, [] (StepManager& s) { s.nextStep (true); }, 0, true },
        SkipCase { "PreviousWrapsToTheHighestStep", 1023, 0, [] (StepManager& s) { s.previousStep(); }, 1023, true }),
    [] (const testing::TestParamInfo<SkipCase>& info) { return info.param.name; });

// A skip made as its own transaction is undone alone and leaves the slice edit. A skip passed
// false joins the set of {2} before it, so one undo reverts both and leaves {1} on step 0.
TEST_F (StepEditing, SkipAsTransactionIsUndoneAloneWhileOtherwiseItJoinsTheLastEdit)
{
    steps.setActiveStepSliceIds ({ 1 });
    steps.skipToStep (4, true);
    EXPECT_EQ (undo().getUndoDescription(), "Skip To Step");
    undo().undo();
    EXPECT_EQ (steps.getActiveStepIndex(), 0);
    EXPECT_EQ (describeActiveSteps(), "0:1");

    steps.setActiveStepSliceIds ({ 2 });
    steps.skipToStep (6, false);
    undo().undo();
    EXPECT_EQ (steps.getActiveStepIndex(), 0);
    EXPECT_EQ (describeActiveSteps(), "0:1");
}

// Out-of-range stored text is clamped on read: last "2000000000" reads as 1023, active "-7" as 0,
// and last -1 as 0. clearSequence then creates exactly 1024 step nodes.
TEST_F (StepEditing, DamagedStepNumbersFromAFileAreBroughtIntoRange)
{
    auto stepsNode = data.getSequence (0).getChildWithName (DocumentIds::steps);
    stepsNode.setProperty (DocumentIds::last, "2000000000", nullptr);
    data.getOrCreateChild (DocumentIds::appState).setProperty (DocumentIds::activeStep, "-7", nullptr);

    EXPECT_EQ (steps.getLastStep(), 1023);
    EXPECT_EQ (steps.getActiveStepIndex(), 0);

    steps.clearSequence();
    EXPECT_EQ (stepsNode.getNumChildren(), 1024) << "the loop ends at the highest step";

    stepsNode.setProperty (DocumentIds::last, -1, nullptr);
    EXPECT_EQ (steps.getLastStep(), 0);
}
