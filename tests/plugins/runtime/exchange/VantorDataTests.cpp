// The exchange-file reader: how each file's tree becomes the library-wide lists, the per-frame
// change test and the option lists the plugins offer.

#include "ExchangeFiles.h"
#include "TemporaryHome.h"
#include "keys/DocumentIds.h"
#include "exchange/StepsSnapshot.h"
#include "exchange/VantorData.h"
#include "ffglqs/Plugin.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

using namespace vantor;

namespace
{
using Ids = juce::Array<juce::int64>;

// A 10 by 10 square at x, so its outline flattens to four points; the tests use it where only a
// slice's uid has to exist in the slices list.
juce::ValueTree rectSlice (juce::int64 uid, float x = 0.0f)
{
    return ExchangeFiles::slice (uid, ExchangeFiles::rectPath ({ x, 0.0f, 10.0f, 10.0f }));
}

/** An instance without watchers' files: a data-driven plugin minus its geometry. */
class TestData : public VantorData
{
public:
    // Does nothing, so that only update's return value and the selection it caches are observed.
    void rebuild() override {}
    // Exposes the position and uid the base resolved the sequence selection to, so tests can check
    // that a reordered list keeps the same sequence selected.
    int cachedSequenceIndex() const { return sequenceIndex; }
    juce::int64 cachedSequenceUid() const { return sequenceUid; }
};

// One offer as onSequenceOptions or onViewOptions receives it; current starts at -1, which no
// offered value takes since offered values start at 0.
struct OptionsCall
{
    std::vector<std::string> names;
    std::vector<float> values;
    float current = -1.0f;
};

class VantorDataTest : public testing::Test
{
protected:
    // The lists are library-wide and outlive each test, so publishing empty trees here keeps one
    // test's sequences, slices and views out of the next.
    void TearDown() override
    {
        // Leave empty lists for the next test.
        VantorData::parseSequences ({});
        VantorData::parseSlices ({});
        VantorData::parseViews ({});
    }

    // The watchers a first instance starts read the exchange files of the home they find: an
    // empty one of the test's own, so that no show of anybody's replaces the lists it parsed.
    TemporaryHome home;
};

// The step vectors become steps in their order; the empty middle vector still yields an empty step
// rather than being dropped, so the count stays 3, and a negative uid is kept as read.
TEST_F (VantorDataTest, ReadsSequencesWithTheirSteps)
{
    VantorData::parseSequences (ExchangeFiles::sequences ({
        ExchangeFiles::sequence ("Chase", 42, { { 1, 2 }, {}, { 3 } }),
        ExchangeFiles::sequence ("Other", -7, { { 5 } }),
    }));

    ASSERT_EQ (VantorData::getNumSequences(), 2);
    const auto chase = VantorData::getSequence (0);
    EXPECT_EQ (chase.name, "Chase");
    EXPECT_EQ (chase.uid, 42);
    ASSERT_EQ (chase.steps.size(), 3);
    EXPECT_EQ (chase.steps[0], (Ids { 1, 2 }));
    EXPECT_TRUE (chase.steps[1].isEmpty());
    EXPECT_EQ (chase.steps[2], (Ids { 3 }));
    EXPECT_EQ (VantorData::getSequence (1).uid, -7);
    EXPECT_EQ (VantorData::getStepCount (0), 3);
    EXPECT_EQ (VantorData::getStep (0, 2), (Ids { 3 }));
}

// Every value here is text, as a reloaded document holds it: the uid keeps its leading number
// despite the spaces and trailing word, and the slice id needs all 64 bits, since 9007199254740993
// is one above 2^53 and no double holds it exactly.
TEST_F (VantorDataTest, AcceptsTextValuesAsAReloadedDocumentWritesThem)
{
    auto tree = ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S", 0, { { 0 }, { 0 } }) });
    auto sequence = tree.getChild (0);
    sequence.setProperty (DocumentIds::uid, "  -1234567890123 trailing", nullptr);
    // The sequence's first child is its steps node; a last of "1" asks for two steps.
    sequence.getChild (0).setProperty (DocumentIds::last, "1", nullptr);
    // The second step is given its index as text, so it lands at position 1.
    sequence.getChild (0).getChild (1).setProperty (DocumentIds::index, "1", nullptr);
    sequence.getChild (0).getChild (1).getChild (0).setProperty (DocumentIds::uniqueId, "9007199254740993", nullptr);
    VantorData::parseSequences (tree);

    const auto read = VantorData::getSequence (0);
    EXPECT_EQ (read.uid, -1234567890123);
    ASSERT_EQ (read.steps.size(), 2);
    EXPECT_EQ (read.steps[1], (Ids { 9007199254740993 }));
}

// Step indexes are taken from the nodes, not from their order: the third step claims index 0 and
// replaces the first, so step 0 holds {3}, step 1 keeps {2}, step 2 is left empty, and an appended
// step at index 3 lies beyond the three steps last allows and is ignored.
TEST_F (VantorDataTest, TakesStepIndexesAsTheyComeWithinTheStepCount)
{
    auto tree = ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S", 1, { { 1 }, { 2 }, { 3 } }) });
    auto steps = tree.getChild (0).getChild (0);
    steps.getChild (2).setProperty (DocumentIds::index, 0, nullptr); // duplicate index: the later step wins
    juce::ValueTree outside (DocumentIds::step);
    outside.setProperty (DocumentIds::index, 3, nullptr);
    outside.appendChild (juce::ValueTree (DocumentIds::slice).setProperty (DocumentIds::uniqueId, 99, nullptr), nullptr);
    steps.appendChild (outside, nullptr);
    VantorData::parseSequences (tree);

    const auto read = VantorData::getSequence (0);
    ASSERT_EQ (read.steps.size(), 3);
    EXPECT_EQ (read.steps[0], (Ids { 3 }));
    EXPECT_EQ (read.steps[1], (Ids { 2 }));
    EXPECT_TRUE (read.steps[2].isEmpty());
}

// One value for the steps node's last property; a void var means the property is removed, and
// expectedSteps is the count getStepCount must report.
struct LastCase
{
    const char* name;
    juce::var last;
    int expectedSteps;
    friend void PrintTo (const LastCase& c, std::ostream* os) { *os << c.name; }
};

class StepCountTest : public VantorDataTest, public testing::WithParamInterface<LastCase>
{
};

// The count is last + 1 within maxStepsPerSequence: missing, zero and NaN all give one step, while
// a negative value or one at or beyond the limit gives no steps at all rather than a clamped
// count.
TEST_P (StepCountTest, FollowsLastWithinTheProgramsLimit)
{
    auto tree = ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S", 1, { { 1 } }) });
    auto steps = tree.getChild (0).getChild (0);
    // Removing the property tests the missing case, distinct from setting an empty var.
    if (GetParam().last.isVoid())
        steps.removeProperty (DocumentIds::last, nullptr);
    else
        steps.setProperty (DocumentIds::last, GetParam().last, nullptr);
    VantorData::parseSequences (tree);
    EXPECT_EQ (VantorData::getStepCount (0), GetParam().expectedSteps);
}

// Worked cases: "11" as text gives 12 steps, 1023 gives the full 1024, 1024 gives none, and 2^40
// is not wrapped into range. The generator names each instance by its case name, so names must
// stay valid identifiers.
INSTANTIATE_TEST_SUITE_P (Lasts, StepCountTest,
                          testing::Values (LastCase { "Missing", juce::var(), 1 },
                                           LastCase { "Zero", 0, 1 },
                                           LastCase { "Negative", -5, 0 },
                                           LastCase { "Text", "11", 12 },
                                           LastCase { "AtTheLimit", 1023, 1024 },
                                           LastCase { "JustBeyond", 1024, 0 },
                                           LastCase { "Huge", std::numeric_limits<int>::max(), 0 },
                                           LastCase { "HugeInt64", juce::int64 (1) << 40, 0 },
                                           LastCase { "NotANumber", std::numeric_limits<double>::quiet_NaN(), 1 }),
                          [] (const auto& info) { return std::string (info.param.name); });

// A count of sequence nodes to publish and whether the parse is expected to keep all of them or
// none.
struct StepBudgetCase
{
    const char* name;
    int sequences;
    bool kept;
    friend void PrintTo (const StepBudgetCase& c, std::ostream* os) { *os << c.name; }
};

class StepBudgetTest : public VantorDataTest, public testing::WithParamInterface<StepBudgetCase>
{
};

// Each sequence takes about 30 bytes of the file yet asks for 1,024 empty steps (16 bytes each):
// past a fixed allowance, the steps a parse keeps stay within one per node of the tree.
TEST_P (StepBudgetTest, KeepsStepsWithinAllowanceAndTheFilesSize)
{
    // Each sequence is a node with a uid and a steps child whose last asks for the full
    // maxStepsPerSequence steps but holds no step nodes, so a tiny tree asks for a lot of memory.
    std::vector<juce::ValueTree> nodes;
    for (int i = 0; i < GetParam().sequences; ++i)
    {
        juce::ValueTree steps (DocumentIds::steps);
        steps.setProperty (DocumentIds::last, VantorData::maxStepsPerSequence - 1, nullptr);
        nodes.push_back (juce::ValueTree (DocumentIds::sequence).setProperty (DocumentIds::uid, i, nullptr));
        nodes.back().appendChild (steps, nullptr);
    }
    const auto tree = ExchangeFiles::sequences (nodes);
    VantorData::parseSequences (tree);

    juce::int64 kept = 0;
    for (int i = 0; i < VantorData::getNumSequences(); ++i)
        kept += VantorData::getStepCount (i);
    // The root plus a sequence node and a steps node per sequence: 256 sequences make 513 nodes.
    const juce::int64 treeNodes = 1 + 2 * GetParam().sequences;
    // The bound is the allowance of 256 full sequences plus one step per node; for 256 that is
    // 262144 + 513, which 256 × 1024 kept steps meets.
    EXPECT_LE (kept, juce::int64 (256) * VantorData::maxStepsPerSequence + treeNodes);
    // Beyond the allowance the whole file is dropped, not cut: 257 full sequences would keep
    // 263168 steps, more than 262144 + 515, so none are kept.
    EXPECT_EQ (VantorData::getNumSequences(), GetParam().kept ? GetParam().sequences : 0);
}

// The allowance itself is kept whole, one more sequence already drops the file, and 4000 checks
// that the bound holds far past it.
INSTANTIATE_TEST_SUITE_P (Files, StepBudgetTest,
                          testing::Values (StepBudgetCase { "OneFullSequence", 1, true },
                                           StepBudgetCase { "TheAllowance", 256, true },
                                           StepBudgetCase { "JustBeyond", 257, false },
                                           StepBudgetCase { "FarBeyond", 4000, false }),
                          [] (const auto& info) { return std::string (info.param.name); });

// NaN reads as zero for numbers and as no text for names: the sequence uid becomes 0, its name
// empty, and the slice id in the step becomes 0 rather than being dropped.
TEST_F (VantorDataTest, ReadsNotANumberAsZeroOrNoText)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    auto tree = ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S", 1, { { 5 } }) });
    auto sequence = tree.getChild (0);
    sequence.setProperty (DocumentIds::uid, nan, nullptr).setProperty (DocumentIds::name, nan, nullptr);
    sequence.getChild (0).getChild (0).getChild (0).setProperty (DocumentIds::uniqueId, nan, nullptr);
    VantorData::parseSequences (tree);

    const auto read = VantorData::getSequence (0);
    EXPECT_EQ (read.uid, 0);
    EXPECT_TRUE (read.name.isEmpty());
    EXPECT_EQ (read.steps[0], (Ids { 0 }));

    // The slice's first child carries its path; a NaN path still leaves the slice in the list,
    // only with an empty rect.
    auto slice = rectSlice (0);
    slice.getChild (0).setProperty (DocumentIds::path, nan, nullptr);
    VantorData::parseSlices (ExchangeFiles::slices ({ slice }));
    ASSERT_TRUE (VantorData::getSlice (0).has_value());
    EXPECT_TRUE (VantorData::getSlice (0)->rect.isEmpty());

    // A view with a NaN id and NaN name reads as id 0 with no name.
    VantorData::parseViews (ExchangeFiles::views ({ ExchangeFiles::view ("V", nan, {}).setProperty (DocumentIds::name, nan, nullptr) }));
    EXPECT_EQ (VantorData::getView (0).id, 0);
    EXPECT_TRUE (VantorData::getView (0).name.isEmpty());
}

// A grid child appended after the steps node is read as a steps node too; the assertions expect
// one step holding {1}, so the count follows the appended node's missing last while the first
// node's step 0 still fills it and its steps 1 and 2 fall outside.
TEST_F (VantorDataTest, TakesEveryChildOfASequenceAsStepsNode)
{
    auto tree = ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S", 1, { { 1 }, { 2 }, { 3 } }) });
    tree.getChild (0).appendChild (juce::ValueTree (DocumentIds::grid), nullptr); // no "last": one step
    VantorData::parseSequences (tree);
    const auto read = VantorData::getSequence (0);
    ASSERT_EQ (read.steps.size(), 1);
    EXPECT_EQ (read.steps[0], (Ids { 1 }));
}

// The third slice repeats uid 1, so the later 10 by 10 square replaces the first; a rect counts
// four points and has no mask, while a masked slice's outline is its mask.
TEST_F (VantorDataTest, ReadsSlicesWithMasksOrientationAndPointCounts)
{
    const auto mask = ExchangeFiles::bezierMask ({ 50.0f, 50.0f }, 20.0f);
    VantorData::parseSlices (ExchangeFiles::slices ({
        ExchangeFiles::slice (1, ExchangeFiles::rectPath ({ 0, 0, 100, 50 }), 0.5f),
        ExchangeFiles::slice (2, ExchangeFiles::rectPath ({ 30, 30, 40, 40 }), 0.0f, mask),
        ExchangeFiles::slice (1, ExchangeFiles::rectPath ({ 0, 0, 10, 10 })), // same uid: the later wins
    }));

    const auto first = VantorData::getSlice (1);
    ASSERT_TRUE (first.has_value());
    EXPECT_EQ (first->rect.getBounds(), juce::Rectangle<float> (0, 0, 10, 10));
    EXPECT_EQ (first->pointCount, 4);
    EXPECT_TRUE (first->mask.isEmpty());

    const auto masked = VantorData::getSlice (2);
    ASSERT_TRUE (masked.has_value());
    EXPECT_EQ (masked->getOutline().toString(), mask.toString());
    // Flattening the outline with no transform and a tolerance of 3 must give the same points the
    // parser counted; more than 12 points shows the curves were flattened, not just their control
    // points counted.
    std::vector<juce::Point<float>> flattened;
    for (juce::PathFlatteningIterator it (masked->getOutline(), {}, 3.0f); it.next();)
        flattened.push_back ({ it.x1, it.y1 });
    EXPECT_EQ (masked->pointCount, static_cast<int> (flattened.size()));
    EXPECT_GT (masked->pointCount, 12);
    // The flattened points are kept for meshing, so a rebuild does not flatten again.
    ASSERT_NE (masked->outlinePoints, nullptr);
    EXPECT_EQ (*masked->outlinePoints, flattened);
    // A uid in no slice gives an empty optional, not a default record.
    EXPECT_FALSE (VantorData::getSlice (3).has_value());
}

TEST_F (VantorDataTest, KeepsTheOrientationOfTheRect)
{
    // The orientation is kept as the float it was written as, not rounded or normalised.
    VantorData::parseSlices (ExchangeFiles::slices ({ ExchangeFiles::slice (5, ExchangeFiles::rectPath ({ 0, 0, 4, 4 }), 1.25f) }));
    EXPECT_FLOAT_EQ (VantorData::getSlice (5)->orientation, 1.25f);
}

// Slices whose geometry cannot be flattened in bounded time are left out one by one: a mask of
// radius 1e9, a path with 1e999, which overflows to infinity, and an exponent too long to parse. A
// bad orientation only resets to 0 and keeps the slice, and the plain square shows the rest of the
// file is still read.
TEST_F (VantorDataTest, LeavesOutSlicesThatCouldStallTheHost)
{
    auto huge = ExchangeFiles::slice (1, ExchangeFiles::bezierMask ({ 0, 0 }, 1.0e9f));
    auto infinite = ExchangeFiles::slice (2, ExchangeFiles::rectPath ({ 0, 0, 1, 1 }));
    infinite.getChild (0).setProperty (DocumentIds::path, "m 0 0 l 1e999 0 l 1 1 z", nullptr);
    auto badOrientation = ExchangeFiles::slice (3, ExchangeFiles::rectPath ({ 0, 0, 5, 5 }));
    badOrientation.getChild (0).setProperty (DocumentIds::orientation, std::numeric_limits<double>::quiet_NaN(), nullptr);
    // Exponents too long for an int: an infinite coordinate and an infinite orientation.
    auto longExponents = ExchangeFiles::slice (5, ExchangeFiles::rectPath ({ 0, 0, 1, 1 }));
    longExponents.getChild (0).setProperty (DocumentIds::path, "m 0 0 l 1e99999999999 0 l 1 1 z", nullptr);
    auto longOrientation = ExchangeFiles::slice (6, ExchangeFiles::rectPath ({ 0, 0, 5, 5 }));
    longOrientation.getChild (0).setProperty (DocumentIds::orientation, "1e99999999999", nullptr);
    VantorData::parseSlices (ExchangeFiles::slices ({ huge, infinite, badOrientation, rectSlice (4), longExponents, longOrientation }));

    EXPECT_FALSE (VantorData::getSlice (1).has_value());
    EXPECT_FALSE (VantorData::getSlice (2).has_value());
    ASSERT_TRUE (VantorData::getSlice (3).has_value());
    EXPECT_EQ (VantorData::getSlice (3)->orientation, 0.0f);
    EXPECT_TRUE (VantorData::getSlice (4).has_value());
    EXPECT_FALSE (VantorData::getSlice (5).has_value());
    ASSERT_TRUE (VantorData::getSlice (6).has_value());
    EXPECT_EQ (VantorData::getSlice (6)->orientation, 0.0f);
}

// A view id is read whether stored as a 64-bit integer, as text or as a double: 2^40 keeps all its
// bits, "-99" reads as -99, and 12.9 is cut to 12. Slice ids keep their written order.
TEST_F (VantorDataTest, ReadsViewIdsInEveryForm)
{
    VantorData::parseViews (ExchangeFiles::views ({
        ExchangeFiles::view ("Typed", juce::int64 (1) << 40, { 3, 1 }),
        ExchangeFiles::view ("Text", "-99", {}),
        ExchangeFiles::view ("Double", 12.9, { 7 }),
    }));
    ASSERT_EQ (VantorData::getNumViews(), 3);
    EXPECT_EQ (VantorData::getView (0).id, juce::int64 (1) << 40);
    EXPECT_EQ (VantorData::getView (0).sliceIds, (Ids { 3, 1 }));
    EXPECT_EQ (VantorData::getView (1).id, -99);
    EXPECT_EQ (VantorData::getView (2).id, 12);
    EXPECT_EQ (VantorData::getView (2).name, "Double");
}

// Out-of-range indexes on either side give empty records with uid 0 instead of failing; with no
// views published, every view index is out of range here.
TEST_F (VantorDataTest, GivesEmptyRecordsOutOfRange)
{
    VantorData::parseSequences (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S", 1, { { 1 } }) }));
    for (const int index : { -1, 1, 1000 })
    {
        EXPECT_TRUE (VantorData::getSequence (index).steps.isEmpty());
        EXPECT_EQ (VantorData::getSequence (index).uid, 0);
        EXPECT_TRUE (VantorData::getView (index).name.isEmpty());
        EXPECT_TRUE (VantorData::getStep (0, index).isEmpty());
    }
}

// Only slices in the slices list are collected, each once in order of first mention: the steps {3,
// 9, 1} and {1, 2} give 3, 1, 2 with the unknown 9 dropped, the view {2, 2, 8, 1} gives 2, 1, and
// a sequence position past the list gives nothing.
TEST_F (VantorDataTest, CollectsTheKnownSlicesOfASequenceOrViewOnce)
{
    VantorData::parseSlices (ExchangeFiles::slices ({ rectSlice (1), rectSlice (2), rectSlice (3) }));
    VantorData::parseSequences (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S", 1, { { 3, 9, 1 }, { 1, 2 } }) }));
    VantorData::parseViews (ExchangeFiles::views ({ ExchangeFiles::view ("V", 1, { 2, 2, 8, 1 }) }));

    // Reduces records to their uids so whole lists can be compared.
    const auto uids = [] (const juce::Array<SliceRecord>& slices)
    {
        Ids ids;
        for (const auto& slice : slices)
            ids.add (slice.uid);
        return ids;
    };
    EXPECT_EQ (uids (VantorData::getSequenceSlices (Selection::at (0))), (Ids { 3, 1, 2 }));
    EXPECT_EQ (uids (VantorData::getViewSlices (Selection::at (0))), (Ids { 2, 1 }));
    EXPECT_TRUE (VantorData::getSequenceSlices (Selection::at (4)).isEmpty());
}

// A frame walks the steps it lights: steps are reduced on the watcher's thread to the slices that
// exist, each once, and follow a later slices file without the sequences being read again.
TEST_F (VantorDataTest, FramesReadStepsOfTheSlicesThatExistOncePerStep)
{
    // Slice 9 is unknown at first; it becomes known when the slices are published again below.
    VantorData::parseSlices (ExchangeFiles::slices ({ rectSlice (1), rectSlice (2) }));
    VantorData::parseSequences (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S", 1, { { 1, 9, 1, 2, 9 }, { 9 }, { 2, 2 } }) }));

    StepsSnapshot snapshot;
    // refresh returns true when the steps it holds were replaced: {1, 9, 1, 2, 9} becomes {1, 2},
    // {9} becomes empty and {2, 2} becomes {2}.
    ASSERT_TRUE (snapshot.refresh (Selection::at (0)));
    ASSERT_EQ (snapshot.getNumSteps(), 3);
    EXPECT_EQ (snapshot.getSteps()[0], (Ids { 1, 2 }));
    EXPECT_TRUE (snapshot.getSteps()[1].isEmpty());
    EXPECT_EQ (snapshot.getSteps()[2], (Ids { 2 }));
    EXPECT_FALSE (snapshot.refresh (Selection::at (0))) << "nothing changed";
    EXPECT_EQ (VantorData::getSequence (0).steps[0], (Ids { 1, 9, 1, 2, 9 })) << "the sequence itself is kept as read";

    // Only the slices are published again, yet the snapshot changes: step 0 now reduces to {9, 2}
    // because 1 is gone and 9 exists, and step 1 to {9}.
    VantorData::parseSlices (ExchangeFiles::slices ({ rectSlice (9), rectSlice (2) }));
    ASSERT_TRUE (snapshot.refresh (Selection::at (0)));
    EXPECT_EQ (snapshot.getSteps()[0], (Ids { 9, 2 }));
    EXPECT_EQ (snapshot.getSteps()[1], (Ids { 9 }));
    EXPECT_EQ (VantorData::getSequenceSlices (Selection::at (0)).size(), 2);
}

// A plugin that wipes a slice as often as its step names it reads its steps in a second form,
// derived on the watcher's thread with the first: a frame after a change of ids of no slice takes
// the list as published (the same object, nothing walked), and a sequence without repeats shares
// one list for both forms.
TEST_F (VantorDataTest, FramesReadStepsWithRepeatsAsDerivedOnTheWatchersThread)
{
    // The first sequence has repeats among known slices; the second, {2, 9, 9, 1} and {1}, repeats
    // only the unknown 9.
    VantorData::parseSlices (ExchangeFiles::slices ({ rectSlice (1), rectSlice (2) }));
    VantorData::parseSequences (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("Repeats", 1, { { 1, 9, 1, 2, 9 }, { 9 }, { 2, 2 } }),
                                                            ExchangeFiles::sequence ("Once", 2, { { 2, 9, 9, 1 }, { 1 } }) }));

    // With repeats kept, unknown ids are still dropped but known ones stay as often as named: {1,
    // 9, 1, 2, 9} becomes {1, 1, 2} and {2, 2} stays {2, 2}.
    StepsSnapshot snapshot { KnownSteps::Repeats::kept };
    ASSERT_TRUE (snapshot.refresh (Selection::at (0)));
    ASSERT_EQ (snapshot.getNumSteps(), 3);
    EXPECT_EQ (snapshot.getSteps()[0], (Ids { 1, 1, 2 }));
    EXPECT_TRUE (snapshot.getSteps()[1].isEmpty());
    EXPECT_EQ (snapshot.getSteps()[2], (Ids { 2, 2 }));

    // copySteps hands out the published list itself through a shared pointer, so pointer equality
    // proves the snapshot holds the watcher's object rather than a copy.
    std::shared_ptr<const KnownSteps::Steps> published, once;
    VantorData::copySteps (Selection::at (0), published, KnownSteps::Repeats::kept);
    EXPECT_EQ (&snapshot.getSteps(), published.get()) << "the frame's steps are the watcher's";
    EXPECT_FALSE (snapshot.refresh (Selection::at (0))) << "nothing changed";

    // Without the repeats argument copySteps gives the once form; for a sequence with no known
    // repeats both forms are the same object, and {2, 9, 9, 1} reduces to {2, 1}.
    VantorData::copySteps (Selection::at (1), published, KnownSteps::Repeats::kept);
    VantorData::copySteps (Selection::at (1), once);
    EXPECT_EQ (published, once);
    EXPECT_EQ ((*published)[0], (Ids { 2, 1 }));
}

// A number of sequences to publish and the number getNumSequences must then report.
struct SequenceCountCase
{
    const char* name;
    int sequences;
    int kept;
    friend void PrintTo (const SequenceCountCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceCountTest : public VantorDataTest, public testing::WithParamInterface<SequenceCountCase>
{
};

// The program keeps at most 512 sequences: a file of more is damaged, not cut.
TEST_P (SequenceCountTest, KeepsAtMostTheProgramsSequences)
{
    // Distinct names and uids from 1 up, each with a single step, so only the count can exceed a
    // limit.
    std::vector<juce::ValueTree> nodes;
    for (int i = 0; i < GetParam().sequences; ++i)
        nodes.push_back (ExchangeFiles::sequence ("S" + juce::String (i), i + 1, { { 1 } }));
    VantorData::parseSequences (ExchangeFiles::sequences (nodes));
    EXPECT_EQ (VantorData::getNumSequences(), GetParam().kept);
}

// Exactly maxSequences are all kept, while one more drops the whole file to zero.
INSTANTIATE_TEST_SUITE_P (Files, SequenceCountTest,
                          testing::Values (SequenceCountCase { "AtTheLimit", VantorData::maxSequences, VantorData::maxSequences },
                                           SequenceCountCase { "JustBeyond", VantorData::maxSequences + 1, 0 }),
                          [] (const auto& info) { return std::string (info.param.name); });

// A null tree, as a missing or unreadable file gives, still publishes an empty list and advances
// the stamp, so readers learn the old list is gone.
TEST_F (VantorDataTest, PublishesEmptyListsForAFileWithoutATree)
{
    VantorData::parseSequences (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S", 1, { { 1 } }) }));
    const auto stamp = VantorData::getSequencesStamp();
    VantorData::parseSequences ({});
    EXPECT_EQ (VantorData::getNumSequences(), 0);
    EXPECT_GT (VantorData::getSequencesStamp(), stamp);
}

// Two hundred publications may come within one millisecond, yet each stamp must exceed the one
// before; the last check expects them to stay within a second of the wall clock, so the bump past
// the clock stays small.
TEST_F (VantorDataTest, StampsOnlyEverIncrease)
{
    auto previous = VantorData::getSlicesStamp();
    for (int i = 0; i < 200; ++i)
    {
        VantorData::parseSlices ({});
        const auto stamp = VantorData::getSlicesStamp();
        ASSERT_GT (stamp, previous) << "publication " << i;
        previous = stamp;
    }
    EXPECT_GE (previous, juce::Time::currentTimeMillis() - 1000) << "stamps are wall-clock milliseconds";
}

// update takes the sequence value, scaling value and view value and returns whether to rebuild;
// 0.7 selects the same index as 0, so values are cut to positions, and a publication of slices or
// views alone asks for a rebuild even when the new list is empty.
TEST_F (VantorDataTest, UpdateReportsChangesOfDataAndSelection)
{
    TestData data;
    EXPECT_TRUE (data.update (0, 0, 0)) << "the first update always rebuilds";
    EXPECT_FALSE (data.update (0, 0, 0));
    EXPECT_TRUE (data.update (0, 1, 0)) << "scaling 0 -> 1 changes the class";
    EXPECT_FALSE (data.update (0, 1, 0));
    EXPECT_FALSE (data.update (0.7f, 1, 0)) << "the same index";
    EXPECT_TRUE (data.update (1, 1, 0));
    EXPECT_TRUE (data.update (1, 1, 2));
    EXPECT_FALSE (data.update (1, 1, 2));

    VantorData::parseSlices ({});
    EXPECT_TRUE (data.update (1, 1, 2)) << "new slices rebuild";
    VantorData::parseViews ({});
    EXPECT_TRUE (data.update (1, 1, 2)) << "new views rebuild";
    EXPECT_FALSE (data.update (1, 1, 2));
}

TEST (VantorDataScaling, MapsValuesToClasses)
{
    // Only 0 and 1 have their own classes here: 0 gives 3 and 1 gives 1, while every other tested
    // value, NaN included, gives 2.
    EXPECT_EQ (VantorData::scalingClassOf (0.0f), 3);
    EXPECT_EQ (VantorData::scalingClassOf (1.0f), 1);
    EXPECT_EQ (VantorData::scalingClassOf (2.0f), 2);
    EXPECT_EQ (VantorData::scalingClassOf (0.5f), 2);
    EXPECT_EQ (VantorData::scalingClassOf (std::numeric_limits<float>::quiet_NaN()), 2);
}

// An empty sequence list is offered as the single placeholder "Sequence 1" at value 0, and an
// empty view list as "No Views Found"; the third argument, the options, is not checked.
TEST_F (VantorDataTest, OffersSequenceAndViewChoicesWithPlaceholders)
{
    TestData data;
    std::vector<OptionsCall> sequenceCalls, viewCalls;
    data.onSequenceOptions = [&] (auto names, auto values, auto, float current) { sequenceCalls.push_back ({ names, values, current }); };
    data.onViewOptions = [&] (auto names, auto values, auto, float current) { viewCalls.push_back ({ names, values, current }); };

    VantorData::parseSequences (ExchangeFiles::sequences ({}));
    VantorData::parseViews (ExchangeFiles::views ({}));
    data.update (0, 0, 0);
    ASSERT_EQ (sequenceCalls.size(), 1u);
    EXPECT_EQ (sequenceCalls[0].names, (std::vector<std::string> { "Sequence 1" }));
    EXPECT_EQ (sequenceCalls[0].values, (std::vector<float> { 0.0f }));
    ASSERT_EQ (viewCalls.size(), 1u);
    EXPECT_EQ (viewCalls[0].names, (std::vector<std::string> { "No Views Found" }));

    // Only the views change, so only the views are offered again, with one value per position.
    VantorData::parseViews (ExchangeFiles::views ({ ExchangeFiles::view ("Left", 1, {}), ExchangeFiles::view ("Right", 2, {}) }));
    data.update (0, 0, 0);
    EXPECT_EQ (sequenceCalls.size(), 1u) << "unchanged sequences are not offered again";
    ASSERT_EQ (viewCalls.size(), 2u);
    EXPECT_EQ (viewCalls[1].names, (std::vector<std::string> { "Left", "Right" }));
    EXPECT_EQ (viewCalls[1].values, (std::vector<float> { 0.0f, 1.0f }));
}

// Selections are kept by key: after the reorder B is found by its uid 200 and offered at 0, and
// view Y by its id "8", read as text, also at 0.
TEST_F (VantorDataTest, SelectionFollowsAMovedSequenceByUidAndAViewById)
{
    TestData data;
    OptionsCall lastSequences, lastViews;
    data.onSequenceOptions = [&] (auto names, auto values, auto, float current) { lastSequences = { names, values, current }; };
    data.onViewOptions = [&] (auto names, auto values, auto, float current) { lastViews = { names, values, current }; };

    const auto a = ExchangeFiles::sequence ("A", 100, { { 1 } });
    const auto b = ExchangeFiles::sequence ("B", 200, { { 2 } });
    const auto c = ExchangeFiles::sequence ("C", 300, { { 3 } });
    VantorData::parseSequences (ExchangeFiles::sequences ({ a, b, c }));
    VantorData::parseViews (ExchangeFiles::views ({ ExchangeFiles::view ("X", 7, {}), ExchangeFiles::view ("Y", "8", {}) }));
    data.update (1, 0, 1); // B and Y chosen
    EXPECT_EQ (data.cachedSequenceUid(), 200);

    VantorData::parseSequences (ExchangeFiles::sequences ({ b.createCopy(), c.createCopy(), a.createCopy() }));
    VantorData::parseViews (ExchangeFiles::views ({ ExchangeFiles::view ("Y", "8", {}), ExchangeFiles::view ("X", 7, {}) }));
    EXPECT_TRUE (data.update (1, 0, 1));
    EXPECT_EQ (lastSequences.names, (std::vector<std::string> { "B", "C", "A" }));
    EXPECT_FLOAT_EQ (lastSequences.current, 0.0f) << "B moved to the front";
    EXPECT_FLOAT_EQ (lastViews.current, 0.0f) << "Y moved to the front";
    EXPECT_EQ (data.cachedSequenceUid(), 200) << "the frame that moves the selection keeps it on B";
    EXPECT_EQ (data.cachedSequenceIndex(), 0);

    // The host then sends the moved value: the frame before already drew it.
    EXPECT_FALSE (data.update (0, 0, 0));
    EXPECT_EQ (data.cachedSequenceUid(), 200);
}

// The desktop program may write the sequences twice before the host sends back the value the
// first list moved the selection to; a watcher may even publish between a frame's look at the
// stamps and its look at the list. The selection follows its sequence through both.
TEST_F (VantorDataTest, SelectionFollowsASequenceMovedTwiceBeforeTheHostAnswers)
{
    TestData data;
    OptionsCall lastSequences;
    data.onSequenceOptions = [&] (auto names, auto values, auto, float current) { lastSequences = { names, values, current }; };

    const auto a = ExchangeFiles::sequence ("A", 100, { { 1 } });
    const auto b = ExchangeFiles::sequence ("B", 200, { { 2 } });
    const auto c = ExchangeFiles::sequence ("C", 300, { { 3 } });
    VantorData::parseSequences (ExchangeFiles::sequences ({ a, b, c }));
    data.update (1, 0, 0); // B chosen

    VantorData::parseSequences (ExchangeFiles::sequences ({ b.createCopy(), c.createCopy(), a.createCopy() }));
    ASSERT_TRUE (data.update (1, 0, 0));
    ASSERT_FLOAT_EQ (lastSequences.current, 0.0f) << "B moved to the front";

    // Published again before the host's next frame, and once more while that frame runs: after
    // its offer, before its selection is read.
    VantorData::parseSequences (ExchangeFiles::sequences ({ c.createCopy(), b.createCopy(), a.createCopy() }));
    // This offer publishes again while it runs, as a watcher may between a frame's offer and its
    // read of the selection.
    data.onSequenceOptions = [&] (auto names, auto values, auto, float current)
    {
        lastSequences = { names, values, current };
        VantorData::parseSequences (ExchangeFiles::sequences ({ a.createCopy(), c.createCopy(), b.createCopy() }));
    };
    // The host's 0 answers the first move, where B stood first in BCA; the frame finds B again,
    // now second in CBA, and offers 1, while the list published during the offer leaves the cached
    // uid on 200.
    ASSERT_TRUE (data.update (0, 0, 0));
    EXPECT_EQ (lastSequences.names, (std::vector<std::string> { "C", "B", "A" }));
    EXPECT_FLOAT_EQ (lastSequences.current, 1.0f) << "B moved behind C";
    EXPECT_EQ (data.cachedSequenceUid(), 200);

    data.onSequenceOptions = [&] (auto names, auto values, auto, float current) { lastSequences = { names, values, current }; };
    // The host's 1 now answers the CBA offer; in the list published since, ACB, B is last and is
    // offered at 2.
    ASSERT_TRUE (data.update (1, 0, 0));
    EXPECT_EQ (lastSequences.names, (std::vector<std::string> { "A", "C", "B" }));
    EXPECT_FLOAT_EQ (lastSequences.current, 2.0f) << "B moved to the end";
    EXPECT_EQ (data.cachedSequenceUid(), 200);
}

/** A data-driven plugin's frame without GL: its list parameters take the values the offers move
    them to, as applyOptionList sets them, and a rebuild keeps the slices it would draw. */
class FrameData : public VantorData
{
public:
    // Each offer stores its current value as the host parameter, then runs its one-shot hook:
    // std::exchange puts a no-op in place and returns the old hook, which is then called.
    FrameData()
    {
        onSequenceOptions = [this] (auto, auto, auto, float current)
        {
            sequenceValue = current;
            std::exchange (duringSequencesOffer, [] {}) ();
        };
        onViewOptions = [this] (auto, auto, auto, float current)
        {
            viewValue = current;
            std::exchange (duringViewsOffer, [] {}) ();
        };
    }

    // Mirrors a plugin frame: update first, so any offer moves the values before they are read,
    // then a rebuild if asked, then the steps are refreshed on every frame whether or not anything
    // was rebuilt.
    void frame()
    {
        if (update (sequenceValue, 0.0f, viewValue))
            rebuild();
        // The steps are resolved from the same value the rebuild used, so the steps and slices
        // drawn belong to one sequence.
        steps.refresh (selectionAt (OptionSource::sequences, sequenceValue));
    }

    void rebuild() override
    {
        // Keeps only the uids of the slices the selection would draw, which is all a test needs to
        // compare.
        sequenceSlices = uidsOf (getSequenceSlices (selectionAt (OptionSource::sequences, sequenceValue)));
        viewSlices = uidsOf (getViewSlices (selectionAt (OptionSource::views, viewValue)));
    }

    // The step count of the selection as resolved from the current value, which is what the host
    // is shown.
    int selectedStepCount() const { return getStepCount (selectionAt (OptionSource::sequences, sequenceValue)); }

    static Ids uidsOf (const juce::Array<SliceRecord>& slices)
    {
        Ids uids;
        for (const auto& slice : slices)
            uids.add (slice.uid);
        return uids;
    }

    // Both values start at 0, the first entry of each list.
    float sequenceValue = 0.0f, viewValue = 0.0f;
    // Run once, by the next offer of the list, after the value has moved.
    std::function<void()> duringSequencesOffer = [] {}, duringViewsOffer = [] {};
    // The slices the latest rebuild collected for each selection.
    Ids sequenceSlices, viewSlices;
    StepsSnapshot steps;
};

// Sequence and view B light slice 2 (B has two steps; A one, C three). Their lists are published
// in the order given by the letters.
void publishInOrder (const std::string& order)
{
    // The letter gives n, A being 1: sequence uid 100n with n steps each holding slice n, and view
    // id 10n holding slice n; B, for example, is uid 200 with two steps of {2}, and view 20 with
    // {2}.
    std::vector<juce::ValueTree> sequences, views;
    for (const auto letter : order)
    {
        const int n = letter - 'A' + 1;
        sequences.push_back (ExchangeFiles::sequence (juce::String::charToString (letter), 100 * n,
                                                      std::vector<std::vector<juce::int64>> (static_cast<size_t> (n), { n })));
        views.push_back (ExchangeFiles::view (juce::String::charToString (letter), 10 * n, { n }));
    }
    VantorData::parseSequences (ExchangeFiles::sequences (sequences));
    VantorData::parseViews (ExchangeFiles::views (views));
}

// A list published between a frame's offer of the choices and its read of the records: the frame
// draws the selected records, found by their keys in the list it reads, not what took their place.
TEST_F (VantorDataTest, AFrameDrawsTheSelectionWhateverListWasPublishedSinceItsOffer)
{
    VantorData::parseSlices (ExchangeFiles::slices ({ rectSlice (1), rectSlice (2), rectSlice (3) }));
    FrameData data;
    publishInOrder ("ABC");
    data.sequenceValue = data.viewValue = 1.0f; // B chosen in both lists
    data.frame();
    ASSERT_EQ (data.sequenceSlices, (Ids { 2 }));

    publishInOrder ("CBA");
    data.duringSequencesOffer = [] { publishInOrder ("ACB"); };
    data.frame();
    EXPECT_EQ (data.sequenceValue, 1.0f) << "B stays at 1 of the choices offered";
    EXPECT_EQ (data.sequenceSlices, (Ids { 2 }));
    EXPECT_EQ (data.steps.getNumSteps(), 2);
    EXPECT_EQ (data.selectedStepCount(), 2) << "the step count the host is shown";

    // The same race for the views list, with the hook run during the view offer this time.
    publishInOrder ("CBA");
    data.duringViewsOffer = [] { publishInOrder ("ACB"); };
    data.frame();
    EXPECT_EQ (data.viewValue, 1.0f);
    EXPECT_EQ (data.viewSlices, (Ids { 2 }));

    // The host answers with the values the offers moved the selections to.
    data.frame();
    EXPECT_EQ (data.sequenceValue, 2.0f);
    EXPECT_EQ (data.viewValue, 2.0f);
    EXPECT_EQ (data.sequenceSlices, (Ids { 2 }));
    EXPECT_EQ (data.viewSlices, (Ids { 2 }));
    EXPECT_EQ (data.steps.getNumSteps(), 2);
}

// A selection, the keys of a list in order, and the position positionIn must return.
struct ResolutionCase
{
    const char* name;
    Selection selection;
    std::vector<juce::int64> keys;
    int expected;
    friend void PrintTo (const ResolutionCase& c, std::ostream* os) { *os << c.name; }
};

class SelectionTest : public testing::TestWithParam<ResolutionCase>
{
};

TEST_P (SelectionTest, FindsTheSelectedRecordInAnyList)
{
    const auto& keys = GetParam().keys;
    // positionIn takes a count and a key accessor per index, so one resolution works for any list.
    EXPECT_EQ (GetParam().selection.positionIn (static_cast<int> (keys.size()), [&] (int index) { return keys[static_cast<size_t> (index)]; }),
               GetParam().expected);
}

// A selection holds a key and a position: the key is looked for first, a repeated key stays in
// place when it still matches there and otherwise resolves to its last occurrence, a missing key
// keeps the position, and a position-only selection returns its position unchanged, even out of
// range.
INSTANTIATE_TEST_SUITE_P (
    Lists, SelectionTest,
    testing::Values (ResolutionCase { "InItsPlace", { 20, 1 }, { 10, 20, 30 }, 1 },
                     ResolutionCase { "Moved", { 20, 1 }, { 10, 30, 20 }, 2 },
                     ResolutionCase { "RepeatedKeyInItsPlace", { 0, 0 }, { 0, 0, 0 }, 0 },
                     ResolutionCase { "MovedWithItsKeyRepeatedTakesTheLast", { 20, 0 }, { 10, 20, 20 }, 2 },
                     ResolutionCase { "GoneKeepsThePosition", { 20, 1 }, { 10, 30 }, 1 },
                     ResolutionCase { "ByPosition", Selection::at (2), { 10, 20, 30 }, 2 },
                     ResolutionCase { "ByPositionOutOfRange", Selection::at (5), { 10 }, 5 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (VantorDataTest, MakesOptionListsFromTheLists)
{
    // Option values are positions as floats, so the second sequence is offered at 1.
    VantorData::parseSequences (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("One", 1, {}), ExchangeFiles::sequence ("Two", 2, {}) }));
    const auto options = VantorData::makeOptionList (VantorData::OptionSource::sequences);
    ASSERT_EQ (options.size(), 2u);
    EXPECT_EQ (options[1].name, "Two");
    EXPECT_FLOAT_EQ (options[1].value, 1.0f);

    // An empty list is waited for up to about a second before the placeholder is given, which
    // makes this test take that long.
    const auto start = juce::Time::getMillisecondCounter();
    const auto none = VantorData::makeOptionList (VantorData::OptionSource::views);
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 900u) << "an empty list is waited for up to a second";
    ASSERT_EQ (none.size(), 1u);
    EXPECT_EQ (none[0].name, "No Options Found");
}

/** A quick-start plugin with a list parameter, as the data-driven plugins have. */
class ListPlugin : public ffglqs::Plugin
{
public:
    // A quick-start plugin with the same three parameters in order: an option parameter at 0 for
    // scaling, one at 1 for the sequence, and a plain parameter at 2.
    ListPlugin()
    {
        AddParam (ffglqs::ParamOption::Create ("Scaling", { { "Mask", 0 }, { "Fill", 1 } }));
        AddParam (ffglqs::ParamOption::Create ("Sequence", { { "A", 0 }, { "B", 1 }, { "C", 2 } }));
        AddParam (ffglqs::Param::Create ("Step"));
    }
};

TEST (ApplyOptionList, ReplacesElementsOptionsAndValueWithEvents)
{
    ListPlugin plugin;
    // Selects C, so that the new option list moves the value.
    plugin.SetFloatParameter (1, 2.0f);

    // applyOptionList takes the plugin, a parameter index, element names, element values, the
    // options and the value to set; 5 lies past the two options and is limited to 1.
    VantorData::applyOptionList (plugin, 1, { "X", "Y" }, { 0.0f, 1.0f }, { { "X", 0 }, { "Y", 1 } }, 5.0f);
    EXPECT_EQ (plugin.GetNumParamElements (1), 2u);
    EXPECT_STREQ (plugin.GetParamElementName (1, 1), "Y");
    auto option = std::dynamic_pointer_cast<ffglqs::ParamOption> (plugin.GetParam (1));
    ASSERT_EQ (option->GetNumOptions(), 2u);
    EXPECT_FLOAT_EQ (plugin.GetFloatParameter (1), 1.0f) << "the value is limited to the last option";

    // The elements and the value changing raise one event for the parameter, carrying both flags.
    ParamEventStruct events[4];
    ASSERT_EQ (plugin.TakeParamEvents (events, 4), 1u);
    EXPECT_EQ (events[0].ParameterNumber, 1u);
    EXPECT_EQ (events[0].eventFlags, FF_EVENT_FLAG_ELEMENTS | FF_EVENT_FLAG_VALUE);

    // With the value already at 1, the same list raises only an elements event.
    VantorData::applyOptionList (plugin, 1, { "X", "Y" }, { 0.0f, 1.0f }, { { "X", 0 }, { "Y", 1 } }, 1.0f);
    ASSERT_EQ (plugin.TakeParamEvents (events, 4), 1u);
    EXPECT_EQ (events[0].eventFlags, FF_EVENT_FLAG_ELEMENTS) << "an unchanged value raises no value event";

    // The plain parameter at 2 is neither changed nor given an event.
    VantorData::applyOptionList (plugin, 2, { "X" }, { 0.0f }, { { "X", 0 } }, 0.0f);
    EXPECT_EQ (plugin.TakeParamEvents (events, 4), 0u) << "a parameter that is not an option is left alone";
}
} // namespace
