/*
 * Tests PiecewiseTreeRelease. A tree handed to release() must be freed over later turns of the
 * message loop, and only when nothing else holds it. A tree still held by a document or another
 * handle is only dropped. Destroying the releaser frees whatever is still waiting. A Witness
 * stored on the root reports the moment the whole tree is gone.
 */
#include "model/PiecewiseTreeRelease.h"
#include "MessageLoop.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
/** Notes that it was freed; as the value of a tree property it goes with that node. */
struct Witness : juce::ReferenceCountedObject
{
    explicit Witness (bool& gone) : freed (gone) {}
    ~Witness() override { freed = true; }
    bool& freed;
};

/** A screen-like tree whose root carries the witness, so it is freed last. */
juce::ValueTree makeTree (bool& freed, int slices = 500)
{
    juce::ValueTree root ("screen", { { "witness", new Witness (freed) } });
    for (int i = 0; i < slices; ++i)
    {
        juce::ValueTree slice ("slice", { { "uniqueId", i } });
        slice.appendChild (juce::ValueTree ("inputRect", { { "path", "M 0 0 L 1 1" } }), nullptr);
        root.appendChild (slice, nullptr);
    }
    return root;
}
} // namespace

TEST (PiecewiseTreeRelease, FreesATreeNothingElseHoldsOverTurnsOfTheMessageLoop)
{
    bool freed = false;
    PiecewiseTreeRelease release;
    // makeTree returns a temporary, so the releaser holds the only reference to the tree.
    release.release (makeTree (freed));
    EXPECT_FALSE (freed) << "nothing is freed in the turn that hands the tree over";

    // Pumps the message loop until the witness reports the tree freed, with 10000 as the limit.
    // Afterwards, freeFor returns false because nothing is left to free.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return freed; }, 10000));
    EXPECT_FALSE (release.freeFor (1000.0));
}

TEST (PiecewiseTreeRelease, ATreeInADocumentOrHeldElsewhereIsOnlyDropped)
{
    for (const bool inDocument : { true, false })
    {
        bool freed = false;
        juce::ValueTree document ("document");
        auto tree = makeTree (freed, 3);
        // Copying the handle gives the tree a second holder. In the document case, the parent node
        // is the other holder instead.
        const auto otherHolder = inDocument ? juce::ValueTree() : tree;
        if (inDocument)
            document.appendChild (tree, nullptr);

        PiecewiseTreeRelease release;
        release.release (std::move (tree));
        EXPECT_FALSE (release.freeFor (1000.0)) << "nothing was taken";
        // The tree's three slices are still intact under whichever holder kept it.
        EXPECT_EQ ((inDocument ? document.getChild (0) : otherHolder).getNumChildren(), 3);
        EXPECT_FALSE (freed);
    }
}

TEST (PiecewiseTreeRelease, DestructionFreesWhatIsStillWaiting)
{
    bool freed = false;
    {
        PiecewiseTreeRelease release;
        // The releaser goes out of scope with no turn of the message loop in between, and the tree
        // is still freed.
        release.release (makeTree (freed));
    }
    EXPECT_TRUE (freed);
}
