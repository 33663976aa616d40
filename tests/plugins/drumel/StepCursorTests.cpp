// The step cursor: wrapping forward and back, and the catch-up of many steps at once, which
// must light what single steps light while touching each step of the sequence at most once.

#include "StepCursor.h"

#include <gtest/gtest.h>

#include <set>

using namespace vantor;

namespace
{
// Builds `count` steps, each holding one uid, numbered 100, 101 and so on. A count of 0 gives the
// empty sequence that the "EmptySequence" case needs.
StepCursor::Steps stepsOf (int count)
{
    StepCursor::Steps steps;
    for (int i = 0; i < count; ++i)
        steps.add ({ 100 + i });
    return steps;
}

// Records what a cursor lights. Uids go in a multiset so a uid lit twice shows twice, and `calls`
// counts invocations of the callback rather than uids.
struct Lit
{
    std::multiset<juce::int64> uids;
    int calls = 0;

    // The callback captures `this`, so the `Lit` must outlive every `advance` or `retreat` call
    // that it is passed to.
    StepCursor::Light light()
    {
        return [this] (const juce::Array<juce::int64>& step)
        {
            ++calls;
            for (const auto uid : step)
                uids.insert (uid);
        };
    }
};

struct CatchUpCase
{
    const char* name;
    int stepCount;
    int startStep; // steps forward before the catch-up
    // The steps owed to the catch-up. For the single cursor, this is the number of one-step
    // advances.
    long long count;
};

const CatchUpCase catchUpCases[] = {
    { "AThousandStepsOverFive", 5, 2, 999 },
    { "ExactlyOnceRound", 5, 0, 5 },
    { "FewerThanTheSequence", 8, 3, 4 },
    { "FromBeforeTheFirstStep", 4, 0, 10 },
    { "EmptySequence", 0, 0, 1000 },
};

class StepCursorCatchUp : public testing::TestWithParam<CatchUpCase>
{
};

TEST_P (StepCursorCatchUp, LightsWhatSingleStepsLightWithinOnePass)
{
    const auto& row = GetParam();
    const auto steps = stepsOf (row.stepCount);
    StepCursor single, bulk;
    // Takes the lighting of the steps that only move both cursors to `startStep`, so that `one`
    // and `many` compare only the catch-up.
    Lit ignored;
    for (int i = 0; i < row.startStep; ++i)
    {
        single.advance (1, steps, ignored.light());
        bulk.advance (1, steps, ignored.light());
    }

    Lit one, many;
    for (long long i = 0; i < row.count; ++i)
        single.advance (1, steps, one.light());
    bulk.advance (row.count, steps, many.light());

    EXPECT_EQ (bulk.getStep(), single.getStep());
    EXPECT_EQ (std::set<juce::int64> (many.uids.begin(), many.uids.end()), std::set<juce::int64> (one.uids.begin(), one.uids.end()));
    // The single cursor calls `light` once per step, for example 999 times over five steps. The
    // bulk cursor may call it at most stepCount + 1 times, which is 6 there and 1 for the empty
    // sequence.
    EXPECT_LE (many.calls, row.stepCount + 1) << "the catch-up went round the sequence more than once";
}

INSTANTIATE_TEST_SUITE_P (Counts, StepCursorCatchUp, testing::ValuesIn (catchUpCases), [] (const auto& info) { return std::string (info.param.name); });

// Examples of the count: 0.6 / 0.251 is about 2.39, giving 2; 0.26 / 0.251 gives 1; 0.2 gives 0. A
// zero interval or a NaN elapsed time gives no steps.
TEST (StepCursor, StepsDueCountTheIntervalsLeftAboveOne)
{
    EXPECT_EQ (StepCursor::stepsDue (0.2f, 0.251f), 0);
    EXPECT_EQ (StepCursor::stepsDue (0.26f, 0.251f), 1);
    EXPECT_EQ (StepCursor::stepsDue (0.6f, 0.251f), 2);
    // A one-second stall at the fastest interval: a thousand intervals, one left over.
    EXPECT_EQ (StepCursor::stepsDue (1.0f, 0.001f), 999);
    EXPECT_EQ (StepCursor::stepsDue (1.0f, 0.0f), 0);
    EXPECT_EQ (StepCursor::stepsDue (std::nanf (""), 0.001f), 0);
}

TEST (StepCursor, RetreatWrapsToTheLastStepAndResetGoesBeforeTheFirst)
{
    const auto steps = stepsOf (3);
    StepCursor cursor;
    Lit lit;
    // From a fresh cursor, `retreat` wraps to the last step, 2. The second call goes to 1, and
    // after `reset` one advance lands on 0, lighting uids 102, 101 and 100 in that order.
    cursor.retreat (steps, lit.light());
    EXPECT_EQ (cursor.getStep(), 2);
    cursor.retreat (steps, lit.light());
    EXPECT_EQ (cursor.getStep(), 1);
    cursor.reset();
    cursor.advance (1, steps, lit.light());
    EXPECT_EQ (cursor.getStep(), 0);
    EXPECT_EQ (lit.uids, (std::multiset<juce::int64> { 102, 101, 100 }));
}
} // namespace
