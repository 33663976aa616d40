#include "store/PiecewiseTreeCopy.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vantor;

namespace
{
/** Each reading a millisecond after the one before: a call copies a fixed number of steps. */
PiecewiseTreeCopy::Clock stepClock()
{
    return [now = 0.0]() mutable { return now += 1.0; };
}

constexpr double stepsPerCall = 64.0;

/** A show-like tree: screens of slices, each slice with two leaves, and properties of several
    kinds on every level. */
juce::ValueTree makeShow (int screens, int slicesPerScreen)
{
    juce::ValueTree root ("Vantor", { { "version", "4.0.3" } });
    juce::ValueTree screensNode ("screens");
    for (int s = 0; s < screens; ++s)
    {
        juce::ValueTree screen ("screen", { { "uniqueId", s + 1 }, { "name", "Screen " + juce::String (s) } });
        for (int i = 0; i < slicesPerScreen; ++i)
        {
            juce::ValueTree slice ("slice", { { "uniqueId", 100000 + i }, { "enabled", i % 2 == 0 }, { "name", "Slice " + juce::String (i) } });
            slice.appendChild (juce::ValueTree ("inputRect", { { "path", "M 0 0 L 20 0 L 20 20 Z" }, { "orientation", 0.5 * i } }), nullptr);
            slice.appendChild (juce::ValueTree ("output", { { "path", "M 1 1 L 2 2 Z" } }), nullptr);
            screen.appendChild (slice, nullptr);
        }
        screensNode.appendChild (screen, nullptr);
    }
    root.appendChild (screensNode, nullptr);
    root.appendChild (juce::ValueTree ("appState", { { "activeStep", 3 } }), nullptr);
    return root;
}

/** Runs copyFor until the copy is complete (at most `maxCalls` calls); how many calls it took,
    0 when it never completed. `beforeCall` runs before each call with the call's number. */
int copyUntilComplete (PiecewiseTreeCopy& copier, int maxCalls = 100000,
                       const std::function<void (int)>& beforeCall = nullptr)
{
    for (int call = 1; call <= maxCalls; ++call)
    {
        if (beforeCall)
            beforeCall (call);
        if (copier.copyFor (stepsPerCall))
            return call;
    }
    return 0;
}

int countNodes (const juce::ValueTree& tree)
{
    int nodes = 1;
    for (const auto& child : tree)
        nodes += countNodes (child);
    return nodes;
}

juce::ValueTree firstSlice (const juce::ValueTree& show)
{
    return show.getChildWithName ("screens").getChild (0).getChild (0);
}

juce::ValueTree lastScreen (const juce::ValueTree& show)
{
    const auto screens = show.getChildWithName ("screens");
    return screens.getChild (screens.getNumChildren() - 1);
}
} // namespace

//==============================================================================
struct CopyCase
{
    const char* name;
    std::function<juce::ValueTree()> makeSource;
    bool severalCalls;
};

class PiecewiseCopy : public ::testing::TestWithParam<CopyCase>
{
};

TEST_P (PiecewiseCopy, EqualsAWholeCopyAndSharesNoNodeWithTheSource)
{
    auto source = GetParam().makeSource();
    const auto expected = source.createCopy();
    PiecewiseTreeCopy copier (source, stepClock());

    const int calls = copyUntilComplete (copier);
    ASSERT_GT (calls, 0);
    EXPECT_EQ (calls > 1, GetParam().severalCalls) << calls << " calls";
    EXPECT_EQ (copier.getRestarts(), 0);

    auto copy = copier.takeCopy();
    ASSERT_TRUE (copy.isValid());
    EXPECT_TRUE (copy.isEquivalentTo (expected));
    EXPECT_FALSE (copy.getParent().isValid());
    EXPECT_NE (copy, source);

    // Editing the copy everywhere leaves the source as it was.
    std::function<void (juce::ValueTree)> touch = [&touch] (juce::ValueTree node)
    {
        node.setProperty ("touched", true, nullptr);
        for (auto child : node)
            touch (child);
    };
    touch (copy);
    EXPECT_TRUE (source.isEquivalentTo (expected));
}

INSTANTIATE_TEST_SUITE_P (Store, PiecewiseCopy, ::testing::Values (
    CopyCase { "EmptyRoot", [] { return juce::ValueTree ("Vantor"); }, false },
    CopyCase { "OneNodeWithProperties", [] { return juce::ValueTree ("Vantor", { { "version", "4.0.3" }, { "n", 7 } }); }, false },
    CopyCase { "SmallShow", [] { return makeShow (2, 3); }, false },
    CopyCase { "LargeShow", [] { return makeShow (20, 500); }, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (PiecewiseCopy, ANodeWithManyChildrenIsSpreadOverManyCalls)
{
    // A wall of LED fixtures: all slices in one screen.
    auto source = makeShow (1, 30000);
    PiecewiseTreeCopy copier (source, stepClock());

    const int calls = copyUntilComplete (copier);
    ASSERT_GT (calls, 0);
    // A step copies one node, so no call has copied more than its budget's worth of nodes.
    EXPECT_GE (calls, countNodes (source) / (int) stepsPerCall);
    EXPECT_TRUE (copier.takeCopy().isEquivalentTo (source));
}

//==============================================================================
struct ChangeCase
{
    const char* name;
    std::function<void (juce::ValueTree&)> change;
};

class PiecewiseCopyOfAChangedSource : public ::testing::TestWithParam<ChangeCase>
{
};

TEST_P (PiecewiseCopyOfAChangedSource, StartsAgainAndHoldsTheChange)
{
    auto source = makeShow (20, 500);
    PiecewiseTreeCopy copier (source, stepClock());
    for (int call = 0; call < 50; ++call)
        ASSERT_FALSE (copier.copyFor (stepsPerCall));

    const auto before = source.createCopy();
    GetParam().change (source);
    ASSERT_FALSE (source.isEquivalentTo (before)) << "the case changes nothing";

    ASSERT_GT (copyUntilComplete (copier), 0);
    EXPECT_EQ (copier.getRestarts(), 1);
    EXPECT_TRUE (copier.takeCopy().isEquivalentTo (source));
}

INSTANTIATE_TEST_SUITE_P (Store, PiecewiseCopyOfAChangedSource, ::testing::Values (
    ChangeCase { "PropertyOfANodeCopiedAlready", [] (auto& show) { firstSlice (show).setProperty ("name", "moved", nullptr); } },
    ChangeCase { "PropertyRemovedFromALeaf", [] (auto& show) { firstSlice (show).getChild (0).removeProperty ("orientation", nullptr); } },
    ChangeCase { "PropertyOfANodeNotCopiedYet", [] (auto& show) { lastScreen (show).getChild (0).setProperty ("name", "later", nullptr); } },
    ChangeCase { "RootProperty", [] (auto& show) { show.setProperty ("version", "4.0.4", nullptr); } },
    ChangeCase { "ChildAdded", [] (auto& show) { firstSlice (show).appendChild (juce::ValueTree ("inputMask"), nullptr); } },
    ChangeCase { "ChildRemoved", [] (auto& show) { lastScreen (show).removeChild (3, nullptr); } },
    ChangeCase { "ChildrenReordered", [] (auto& show) { firstSlice (show).getParent().moveChild (0, 5, nullptr); } },
    ChangeCase { "ChildReplaced", [] (auto& show) { show.removeChild (show.getChildWithName ("appState"), nullptr);
                                                    show.appendChild (juce::ValueTree ("appState", { { "activeStep", 4 } }), nullptr); } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (PiecewiseCopyOfAChangedSource, ASourceEditedBeforeEveryCallIsStillCopied)
{
    auto source = makeShow (20, 500);
    PiecewiseTreeCopy copier (source, stepClock());

    // Enough calls for a copy a step at a time, with no call left unedited.
    const int calls = copyUntilComplete (copier, 2000, [&source] (int call)
    {
        firstSlice (source).setProperty ("name", "edit " + juce::String (call), nullptr);
    });
    ASSERT_GT (calls, 0) << "an endless stream of edits kept the copy from completing";
    EXPECT_GE (copier.getRestarts(), PiecewiseTreeCopy::maxRestarts);
    EXPECT_TRUE (copier.takeCopy().isEquivalentTo (source));
}

TEST (PiecewiseCopyOfAChangedSource, ASourceWhosePropertiesKeepChangingIsStillCopiedAPieceAtATime)
{
    // As the sequence preview does while it plays: a property changes every so often, here in
    // turn in a node copied long ago, in the node being copied and in nodes not copied yet.
    auto source = makeShow (1, 30000);
    auto screen = source.getChildWithName ("screens").getChild (0);
    PiecewiseTreeCopy copier (source, stepClock());
    int edits = 0;
    const int calls = copyUntilComplete (copier, 100000, [&] (int call)
    {
        if (call % 25 != 0)
            return;
        ++edits;
        source.getChildWithName ("appState").setProperty ("activeStep", edits % 16, nullptr);
        screen.getChild ((edits * 7919) % screen.getNumChildren()).setProperty ("name", "edit " + juce::String (edits), nullptr);
        if (edits % 3 == 0)
            screen.getChild (edits % screen.getNumChildren()).getChild (0).removeProperty ("orientation", nullptr);
    });

    ASSERT_GT (calls, 0);
    EXPECT_EQ (copier.getRestarts(), PiecewiseTreeCopy::maxRestarts);
    // The last copy, from its start, was made a step at a time.
    EXPECT_GE (calls, countNodes (source) / (int) stepsPerCall);
    EXPECT_TRUE (copier.takeCopy().isEquivalentTo (source));
}

TEST (PiecewiseCopyOfAChangedSource, ASourceWhoseShapeKeepsChangingIsStillCopied)
{
    auto source = makeShow (20, 500);
    PiecewiseTreeCopy copier (source, stepClock());

    const int calls = copyUntilComplete (copier, 200, [&source] (int call)
    {
        lastScreen (source).appendChild (juce::ValueTree ("slice", { { "uniqueId", call } }), nullptr);
    });
    ASSERT_GT (calls, 0) << "an endless stream of edits kept the copy from completing";
    EXPECT_EQ (copier.getRestarts(), 2 * PiecewiseTreeCopy::maxRestarts);
    EXPECT_TRUE (copier.takeCopy().isEquivalentTo (source));
}

TEST (PiecewiseCopyOfAChangedSource, AGivenUpCopyIsFreedAPieceAtATime)
{
    auto source = makeShow (20, 500);
    PiecewiseTreeCopy fresh (source, stepClock());
    const int callsForACopy = copyUntilComplete (fresh);

    PiecewiseTreeCopy copier (source, stepClock());
    for (int call = 0; call < 200; ++call)
        ASSERT_FALSE (copier.copyFor (stepsPerCall));

    // Some 12,800 steps went into the copy given up, and freeing it takes about as many: freed
    // in one step, the copy after the change would take no more calls than a fresh one.
    source.setProperty ("version", "4.0.4", nullptr);
    const int callsAfterTheChange = copyUntilComplete (copier);
    EXPECT_GT (callsAfterTheChange, callsForACopy + 100);
    EXPECT_EQ (copier.getRestarts(), 1);
    EXPECT_TRUE (copier.takeCopy().isEquivalentTo (source));
}
