/*
 * Tests SequenceManager through ModelFixture. It covers adding, copying, moving, removing,
 * renaming and skipping to sequences. After each edit, a test checks the sequence names, the
 * active sequence and step, the undo description, and the panel updates that panels.take() reports
 * for the a and b panels. Add and copy stop at 512 sequences and tell the user why in a message
 * with one OK button. Reading the active sequence or its name can create sequences, and a damaged
 * active position reads as an existing one.
 */
#include "ModelFixture.h"
#include "keys/DocumentIds.h"

using namespace vantor;

namespace
{
class SequenceList : public ModelFixture
{
protected:
    /** Sequences named A, B, C (and on), the first one active. */
    void makeSequences (const juce::StringArray& names)
    {
        // data.getSequence creates missing sequences up to the index it is given. For example,
        // getSequence(510) gives 511 sequences.
        for (int i = 0; i < names.size(); ++i)
            data.getSequence (i).setProperty (DocumentIds::name, names[i], nullptr);
        data.setActiveSequence (0);
    }

    juce::int64 uidAt (int position) { return sequences.getSequenceIds()[position]; }
};

// One copy case: the source position, the drop index, the expected names joined by commas, and the
// expected active position.
struct CopyCase
{
    const char* name;
    int source;
    int index;
    const char* expectedNames;
    int expectedActive;
};

class Copying : public SequenceList, public testing::WithParamInterface<CopyCase>
{
};

// One removal case: the active and removed positions, the expected names, and the active position
// and step expected afterwards.
struct RemoveCase
{
    const char* name;
    int active;
    int removed;
    const char* expectedNames;
    int expectedActive;
    int expectedStep;
};

class Removing : public SequenceList, public testing::WithParamInterface<RemoveCase>
{
};
} // namespace

TEST_F (SequenceList, AddAppendsANewActiveSequenceUpTo512)
{
    makeSequences ({ "A" });
    // Moves to step 3 so the test can see that the new active sequence starts again at step 0.
    steps.skipToStep (3, false);
    startChecking();

    sequences.addSequence();

    EXPECT_EQ (sequenceNames(), "A,Sequence 2");
    EXPECT_EQ (sequences.getActiveSequenceIndex(), 1);
    EXPECT_EQ (steps.getActiveStepIndex(), 0);
    // The added sequence gets a steps node whose `last` is 15.
    EXPECT_EQ (data.getSequence (1).getChildWithName (DocumentIds::steps)[DocumentIds::last].toString(), "15");
    EXPECT_EQ (undo().getUndoDescription(), "Add Sequence");
    EXPECT_EQ (panels.take(), "a.steps a.sequences b.steps b.sequences");

    undo().undo();
    EXPECT_EQ (sequenceNames(), "A");
    EXPECT_EQ (sequences.getActiveSequenceIndex(), 0);

    // Fills the list to 511 sequences. One more add reaches 512, and the add after that changes
    // nothing and notifies no panel.
    data.getSequence (510);
    sequences.addSequence();
    EXPECT_EQ (sequences.getNumSequences(), 512);
    startChecking();
    sequences.addSequence();
    EXPECT_EQ (sequences.getNumSequences(), 512);
    EXPECT_EQ (panels.take(), "");
}

// Drop positions at or after the source shift by one. Source 0 with index 1 inserts at 2, giving
// A,B,A,C with the copy active at 2. Source 2 with index 0 inserts at 0, giving C,A,B,C.
TEST_P (Copying, InsertsTheCopyAtTheDropIndexCountedWithoutTheSource)
{
    const auto& c = GetParam();
    makeSequences ({ "A", "B", "C" });
    steps.skipToStep (5, false);
    steps.setActiveStepSliceIds ({ 3 });
    const auto sourceUid = uidAt (c.source);
    startChecking();

    sequences.copySequence (sourceUid, c.index);

    EXPECT_EQ (sequenceNames(), c.expectedNames);
    EXPECT_EQ (sequences.getActiveSequenceIndex(), c.expectedActive);
    EXPECT_EQ (steps.getActiveStepIndex(), 0);
    // Four sequences, none with uid 0. Removing the source uid leaves three, so the copy has a uid
    // of its own.
    EXPECT_EQ (sequences.getSequenceIds().size(), 4);
    EXPECT_FALSE (sequences.getSequenceIds().contains (0));
    auto ids = sequences.getSequenceIds();
    ids.removeAllInstancesOf (sourceUid);
    EXPECT_EQ (ids.size(), 3) << "the copy has a uid of its own";
    EXPECT_EQ (undo().getUndoDescription(), "Copy Sequence");
    EXPECT_EQ (panels.take(), "a.steps a.sequences b.steps b.sequences");
}

INSTANTIATE_TEST_SUITE_P (SequenceManager, Copying,
                          testing::Values (CopyCase { "FirstToIndexZero", 0, 0, "A,A,B,C", 1 },
                                           CopyCase { "FirstBetweenBAndC", 0, 1, "A,B,A,C", 2 },
                                           CopyCase { "LastToTheFront", 2, 0, "C,A,B,C", 0 },
                                           CopyCase { "BeyondTheListAppends", 1, 9, "A,B,C,B", 3 },
                                           CopyCase { "NegativeIndexAppends", 1, -1, "A,B,C,B", 3 }),
                          [] (const testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

TEST_F (SequenceList, ACopyTakesStepsGridAndPatternAlongAndStopsAt512)
{
    makeSequences ({ "A" });
    steps.setActiveStepSliceIds ({ 11, 12 });
    // Adds a Pattern node so the test can check that the copy takes it along.
    data.getSequence (0).appendChild (juce::ValueTree (DocumentIds::Pattern), nullptr);

    sequences.copySequence (uidAt (0), 0);
    // The copy at position 1 lights slices 11 and 12 on step 0, like its source.
    EXPECT_EQ (describeSteps (1), "0:11,12");
    EXPECT_TRUE (data.getSequence (1).getChildWithName (DocumentIds::Pattern).isValid());

    // Fills the list to 512 sequences, so the next copy is refused without touching any panel.
    data.getSequence (511);
    startChecking();
    sequences.copySequence (uidAt (0), 0);
    EXPECT_EQ (sequences.getNumSequences(), 512) << "every copy stays reachable by skipping";
    EXPECT_EQ (panels.take(), "");
}

namespace
{
struct FullListCase
{
    const char* name;
    // Performs the edit under test and receives the uid of the first sequence.
    void (*edit) (SequenceManager& sequences, juce::int64 firstUid);
    const char* expectedText;
};

class FullList : public SequenceList, public testing::WithParamInterface<FullListCase>
{
};

const FullListCase fullListCases[] {
    { "Copy", [] (SequenceManager& s, juce::int64 uid) { s.copySequence (uid, 0); },
      "The show already has 512 sequences, the most it can hold, so no sequence was copied." },
    { "Add", [] (SequenceManager& s, juce::int64) { s.addSequence(); },
      "The show already has 512 sequences, the most it can hold, so no sequence was added." },
};
} // namespace

TEST_P (FullList, SaysWhyNothingHappened)
{
    recordMessages();
    makeSequences ({ "A" });
    GetParam().edit (sequences, uidAt (0));
    EXPECT_TRUE (ui.messages.empty()) << "below the limit the edit is made without a word";

    // Fills the list to 512 sequences so the same edit now hits the limit.
    data.getSequence (511);
    startChecking();
    GetParam().edit (sequences, uidAt (0));

    EXPECT_EQ (sequences.getNumSequences(), 512);
    EXPECT_EQ (messageTexts(), juce::StringArray (GetParam().expectedText));
    EXPECT_EQ (ui.messages[0].buttons, juce::StringArray ("OK"));
    EXPECT_EQ (panels.take(), "");
}

INSTANTIATE_TEST_SUITE_P (SequenceManager, FullList, testing::ValuesIn (fullListCases),
                          [] (const testing::TestParamInfo<FullListCase>& info) { return info.param.name; });

TEST_F (SequenceList, MovingMakesTheMovedSequenceActive)
{
    makeSequences ({ "A", "B", "C" });
    steps.skipToStep (4, false);
    startChecking();

    // Moving C to the front gives C,A,B and makes C active. Because another sequence became
    // active, the step resets to 0.
    sequences.moveSequence (uidAt (2), 0);
    EXPECT_EQ (sequenceNames(), "C,A,B");
    EXPECT_EQ (sequences.getActiveSequenceIndex(), 0);
    EXPECT_EQ (steps.getActiveStepIndex(), 0) << "another sequence became active";
    EXPECT_EQ (undo().getUndoDescription(), "Change Sequence Order");
    EXPECT_EQ (panels.take(), "a.steps a.sequences b.steps b.sequences");

    steps.skipToStep (6, false);
    // An index past the end appends C, giving A,B,C. The active sequence is the same, so step 6 is
    // kept.
    sequences.moveSequence (uidAt (0), 7);
    EXPECT_EQ (sequenceNames(), "A,B,C");
    EXPECT_EQ (sequences.getActiveSequenceIndex(), 2);
    EXPECT_EQ (steps.getActiveStepIndex(), 6) << "the active sequence keeps its step";

    sequences.moveSequence (uidAt (0), -1);
    EXPECT_EQ (sequenceNames(), "B,C,A");
    EXPECT_EQ (sequences.getActiveSequenceIndex(), 2) << "a negative index means the last position";

    startChecking();
    // Moving a sequence to the position it already holds notifies nothing and records no undo
    // step. That is why two undos reverse the -1 and the 7 moves and bring back C,A,B.
    sequences.moveSequence (uidAt (1), 1);
    EXPECT_EQ (panels.take(), "");

    undo().undo();
    undo().undo();
    EXPECT_EQ (sequenceNames(), "C,A,B");
}

// Traces of the cases: removing the active A from A,B,C leaves B active at 0. Removing the active
// B leaves A active at 0. Removing A while C is active keeps C, now at position 1. In all three
// the step resets to 0. Only removing a sequence after the active one keeps step 3. Undo restores
// the names, the active position and step 3.
TEST_P (Removing, KeepsTheActivePositionOnTheSameOrThePreviousSequence)
{
    const auto& c = GetParam();
    makeSequences ({ "A", "B", "C" });
    sequences.skipToSequence (c.active);
    steps.skipToStep (3, false);
    startChecking();

    sequences.removeSequence (uidAt (c.removed));

    EXPECT_EQ (sequenceNames(), c.expectedNames);
    EXPECT_EQ (sequences.getActiveSequenceIndex(), c.expectedActive);
    EXPECT_EQ (steps.getActiveStepIndex(), c.expectedStep);
    EXPECT_EQ (panels.take(), "a.steps a.sequences b.steps b.sequences");

    undo().undo();
    EXPECT_EQ (sequenceNames(), "A,B,C");
    EXPECT_EQ (sequences.getActiveSequenceIndex(), c.active);
    EXPECT_EQ (steps.getActiveStepIndex(), 3);
}

INSTANTIATE_TEST_SUITE_P (SequenceManager, Removing,
                          testing::Values (RemoveCase { "ActiveFirst", 0, 0, "B,C", 0, 0 },
                                           RemoveCase { "ActiveMiddle", 1, 1, "A,C", 0, 0 },
                                           RemoveCase { "BeforeTheActive", 2, 0, "B,C", 1, 0 },
                                           RemoveCase { "AfterTheActive", 0, 2, "A,B", 0, 3 }),
                          [] (const testing::TestParamInfo<RemoveCase>& info) { return info.param.name; });

TEST_F (SequenceList, RemovingTheOnlySequenceLeavesAFreshOneOnTheNextRead)
{
    makeSequences ({ "A" });
    // Removing the only sequence leaves none. Reading the active name then creates "Sequence 1".
    sequences.removeLastSequence();
    EXPECT_EQ (sequences.getNumSequences(), 0);
    EXPECT_EQ (sequences.getActiveSequenceName(), "Sequence 1");
    EXPECT_EQ (sequences.getNumSequences(), 1);
}

TEST_F (SequenceList, RenamingCountsBlinkyBlinkOnlyWhenSpelledExactly)
{
    makeSequences ({ "A", "B" });
    startChecking();

    // The lower-case spelling is stored as given but does not count. Only "BlinkyBlink" triggers
    // the achievement.
    sequences.setSequenceName (uidAt (1), "blinkyblink");
    EXPECT_EQ (sequences.getSequenceName (uidAt (1)), "blinkyblink");
    EXPECT_FALSE (achievements.getAchievement (Achievement::blinkyBlink).triggered);
    EXPECT_EQ (undo().getUndoDescription(), "Change Name");
    EXPECT_EQ (panels.take(), "a.sequences b.sequences");

    sequences.setActiveSequenceName ("BlinkyBlink");
    EXPECT_EQ (sequenceNames(), "BlinkyBlink,blinkyblink");
    EXPECT_TRUE (achievements.getAchievement (Achievement::blinkyBlink).triggered);

    // An unknown uid reads as "Non-Existent Sequence?". The two renames since the last take notify
    // each panel once.
    sequences.setSequenceName (12345, "X");
    EXPECT_EQ (sequences.getSequenceName (12345), "Non-Existent Sequence?");
    EXPECT_EQ (panels.take(), "a.sequences b.sequences");
}

TEST_F (SequenceList, SkippingCreatesTheSequencesUpToThePositionAndWrapsAround)
{
    makeSequences ({ "A", "B" });
    startChecking();
    // Removes the exchange file so the test can see whether a skip writes it.
    removeExchangeFile ("sequences");

    sequences.skipToSequence (1);
    EXPECT_FALSE (readExchangeFile ("sequences").isValid()) << "moving to an existing sequence writes nothing";
    sequences.skipToSequence (0);
    // Discards the notifications from the two skips above.
    panels.take();

    // Skipping to position 20 creates sequences 3 to 21. The exchange file then lists all 21, and
    // the new active sequence is named "Sequence 21".
    sequences.skipToSequence (20);
    EXPECT_EQ (readExchangeFile ("sequences").getNumChildren(), 21) << "the created sequences reach the plugins";
    EXPECT_EQ (sequences.getNumSequences(), 21);
    EXPECT_EQ (sequences.getActiveSequenceIndex(), 20);
    EXPECT_EQ (sequences.getActiveSequenceName(), "Sequence 21");
    EXPECT_TRUE (achievements.getAchievement (Achievement::waitTheresMore).triggered);
    EXPECT_EQ (undo().getUndoDescription(), "Skip To Sequence");
    EXPECT_EQ (panels.take(), "a.steps a.sequences b.steps b.sequences");

    // Next from the last sequence wraps to 0, and previous from 0 wraps back to 20.
    sequences.nextSequence();
    EXPECT_EQ (sequences.getActiveSequenceIndex(), 0);
    sequences.previousSequence();
    EXPECT_EQ (sequences.getActiveSequenceIndex(), 20);

    // Position 512 is beyond the limit, so the active sequence stays at 20.
    sequences.skipToSequence (512);
    EXPECT_EQ (sequences.getActiveSequenceIndex(), 20);
    EXPECT_EQ (panels.take(), "a.steps a.sequences b.steps b.sequences a.steps a.sequences b.steps b.sequences");

    // Three undos reach back past the skip that created 19 sequences, leaving the original two.
    undo().undo();
    undo().undo();
    undo().undo();
    EXPECT_EQ (sequences.getNumSequences(), 2);
}

TEST_F (SequenceList, UsedSliceIdsListEachSliceOnceInOrderOfFirstAppearance)
{
    // Steps 0, 1 and 4 light 5,3, then 3,9,5, then 1. Each id is listed once, at its first
    // appearance.
    lightSteps ({ { 0, { 5, 3 } }, { 1, { 3, 9, 5 } }, { 4, { 1 } } });
    EXPECT_EQ (sequences.getUsedSliceIds(), (IdList { 5, 3, 9, 1 }));
}

TEST_F (SequenceList, ADamagedActivePositionReadsAsAnExistingSequence)
{
    makeSequences ({ "A", "B", "C" });
    auto appState = data.getOrCreateChild (DocumentIds::appState);

    // An oversized position reads as the last sequence, 2, and no sequences are created even after
    // the steps are read. A negative position reads as 0.
    appState.setProperty (DocumentIds::activeSequence, "100000000", nullptr);
    EXPECT_EQ (sequences.getActiveSequenceIndex(), 2);
    steps.getActiveStepIndex();
    EXPECT_EQ (sequences.getNumSequences(), 3) << "no sequences are created for it";

    appState.setProperty (DocumentIds::activeSequence, -4, nullptr);
    EXPECT_EQ (sequences.getActiveSequenceIndex(), 0);
}
