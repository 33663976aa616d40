/*
 * Tests DataManager through ModelFixture. It covers sequences created on demand up to an index and
 * below maxSequences, the active step lowered to the last step, and duplicate step indices. It
 * also covers achievements triggered by elapsed time, by the active sequence position and by the
 * sequences written to file.
 */
#include "ModelFixture.h"
#include "keys/DocumentIds.h"

using namespace vantor;

namespace
{
class DataManagerModel : public ModelFixture
{
};

struct FloorCase
{
    const char* name;
    // The last step to store in each sequence's steps node, one entry per sequence created.
    juce::Array<int> lasts;
    // Expected triggered states of the two achievements checked after writing.
    bool fourToTheFloor;
    bool fullHouse;
};

class SequenceAchievements : public DataManagerModel, public testing::WithParamInterface<FloorCase>
{
};
} // namespace

TEST_F (DataManagerModel, GetSequenceCreatesTheMissingSequencesUpToTheIndex)
{
    data.getSequence (2);
    // The uids are kept so the check below can show that growing to six sequences leaves the first
    // one in place.
    const auto uids = sequences.getSequenceIds();

    const auto sixth = data.getSequence (5);

    EXPECT_EQ (sequenceNames(), "Sequence 1,Sequence 2,Sequence 3,Sequence 4,Sequence 5,Sequence 6");
    EXPECT_EQ (sixth, data.getOrCreateChild (DocumentIds::sequences).getChild (5));
    EXPECT_TRUE (sixth[DocumentIds::uid].isInt64());
    // A newly created sequence starts with last step 15.
    EXPECT_EQ (DataManager::getLastStep (sixth), 15);
    EXPECT_EQ (sequences.getSequenceIds().size(), 6);
    EXPECT_EQ (sequences.getSequenceIds().getFirst(), uids.getFirst());
}

TEST_F (DataManagerModel, NegativeAndOutOfLimitIndicesCreateNothing)
{
    EXPECT_FALSE (data.getSequence (-1).isValid());
    EXPECT_FALSE (data.getSequence (DataManager::maxSequences).isValid());
    EXPECT_FALSE (data.getSequence (2000000000).isValid());
    EXPECT_EQ (sequences.getNumSequences(), 0);
}

TEST_F (DataManagerModel, TheActiveStepIsLoweredToTheLastStepAndStored)
{
    // 20 is beyond the default last step 15, so 15 is both returned and stored, and reads back
    // here as text.
    data.setActiveStep (20);
    EXPECT_EQ (data.getActiveStep(), 15);
    EXPECT_EQ (data.getOrCreateChild (DocumentIds::appState)[DocumentIds::activeStep].toString(), "15");
}

TEST_F (DataManagerModel, TheLaterOfTwoStepNodesWithOneNumberCounts)
{
    auto stepsNode = data.getSequence (0).getChildWithName (DocumentIds::steps);
    for (int i = 0; i < 2; ++i)
    {
        juce::ValueTree step (DocumentIds::step);
        step.setProperty (DocumentIds::index, "3", nullptr);
        step.setProperty ("marker", i, nullptr);
        stepsNode.appendChild (step, nullptr);
    }
    // Both nodes claim index 3; marker 1, from the node appended second, is the one returned.
    EXPECT_EQ ((int) DataManager::getStep (data.getSequence (0), 3)["marker"], 1);
    EXPECT_FALSE (DataManager::getStep (data.getSequence (0), 4).isValid());
}

TEST_F (DataManagerModel, AChangeMoreThan23HoursAfterStartCountsMarathon)
{
    constexpr juce::int64 hour = 60 * 60 * 1000;

    // Exactly 23 hours after the fixture's start does not count; one millisecond more does.
    clockMs += 23 * hour;
    data.documentChanged();
    EXPECT_FALSE (achievements.getAchievement (Achievement::marathon).triggered);

    clockMs += 1;
    data.documentChanged();
    EXPECT_TRUE (achievements.getAchievement (Achievement::marathon).triggered);
    EXPECT_TRUE (ui.toasts.contains ("Marathon"));
}

TEST_F (DataManagerModel, MakingAPositionAbove15ActiveCountsWaitTheresMore)
{
    data.setActiveSequence (15);
    EXPECT_FALSE (achievements.getAchievement (Achievement::waitTheresMore).triggered);
    data.setActiveSequence (16);
    EXPECT_TRUE (achievements.getAchievement (Achievement::waitTheresMore).triggered);
}

TEST_P (SequenceAchievements, AreCountedWhenSequencesAreWritten)
{
    const auto& c = GetParam();
    // In these cases four of five sequences with last 3 trigger fourToTheFloor, while all five or
    // only three such sequences do not; sixteen sequences with last 15 trigger fullHouse.
    for (int i = 0; i < c.lasts.size(); ++i)
        data.getSequence (i).getChildWithName (DocumentIds::steps).setProperty (DocumentIds::last, c.lasts[i], nullptr);

    data.writeSequencesFile();

    EXPECT_EQ (achievements.getAchievement (Achievement::fourToTheFloor).triggered, c.fourToTheFloor);
    EXPECT_EQ (achievements.getAchievement (Achievement::fullHouse).triggered, c.fullHouse);
}

INSTANTIATE_TEST_SUITE_P (
    DataManager, SequenceAchievements,
    testing::Values (FloorCase { "FourOfFiveWithFourBeats", { 3, 3, 7, 3, 3 }, true, false },
                     FloorCase { "FiveWithFourBeats", { 3, 3, 3, 3, 3 }, false, false },
                     FloorCase { "ThreeWithFourBeats", { 3, 3, 3 }, false, false },
                     FloorCase { "SixteenSequences", { 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15 }, false, true }),
    [] (const testing::TestParamInfo<FloorCase>& info) { return info.param.name; });
