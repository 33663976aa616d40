#include "model/BackgroundRelease.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace vantor;

namespace
{
/** Notes the thread it is freed on; as the value of a tree property it goes with that node. */
struct Witness : juce::ReferenceCountedObject
{
    explicit Witness (std::thread::id& where) : freedOn (where) {}
    ~Witness() override { freedOn = std::this_thread::get_id(); }
    std::thread::id& freedOn;
};

/** Notes the thread a node hears that it lost its parent on. */
struct ParentWatcher : juce::ValueTree::Listener
{
    void valueTreeParentChanged (juce::ValueTree&) override { heardOn = std::this_thread::get_id(); }
    std::thread::id heardOn;
};

/** A screen-like tree three levels deep whose innermost node carries the witness. */
juce::ValueTree makeTree (std::thread::id& freedOn)
{
    juce::ValueTree root ("screen");
    for (int i = 0; i < 3; ++i)
    {
        juce::ValueTree slice ("slice", { { "uniqueId", i } });
        slice.appendChild (juce::ValueTree ("inputRect", { { "path", "M 0 0 L 1 1" } }), nullptr);
        root.appendChild (slice, nullptr);
    }
    root.getChild (2).getChild (0).setProperty ("witness", new Witness (freedOn), nullptr);
    return root;
}
} // namespace

TEST (BackgroundRelease, FreesWhatNothingElseHoldsOffTheCallingThread)
{
    const auto caller = std::this_thread::get_id();
    std::thread::id listFreedOn, sharedFreedOn, treeFreedOn;
    auto stillHeld = std::make_shared<Witness> (sharedFreedOn);

    BackgroundRelease release;
    release.release (std::make_shared<const Witness> (listFreedOn));
    release.release (std::shared_ptr<const Witness> (stillHeld));
    release.releaseTree (makeTree (treeFreedOn));
    release.waitUntilIdle();

    EXPECT_NE (listFreedOn, std::thread::id());
    EXPECT_NE (listFreedOn, caller);
    EXPECT_NE (treeFreedOn, std::thread::id());
    EXPECT_NE (treeFreedOn, caller);
    EXPECT_EQ (listFreedOn, treeFreedOn);

    // A holder that remains keeps the object, and frees it where it lets go.
    EXPECT_EQ (sharedFreedOn, std::thread::id());
    stillHeld.reset();
    EXPECT_EQ (sharedFreedOn, caller);
}

TEST (BackgroundRelease, TreeReachedFromOutsideIsFreedAtOnceWhereItIsDropped)
{
    const auto caller = std::this_thread::get_id();
    // A node held (and listened to) from outside, and a second holder of the root.
    for (const bool holdRoot : { false, true })
    {
        std::thread::id freedOn;
        auto tree = makeTree (freedOn);
        auto inner = tree.getChild (1);
        ParentWatcher watcher;
        inner.addListener (&watcher);
        const auto secondHolder = holdRoot ? tree : juce::ValueTree();
        if (holdRoot)
            inner = {};

        BackgroundRelease release;
        release.releaseTree (std::move (tree));
        if (holdRoot)
        {
            EXPECT_EQ (freedOn, std::thread::id()) << "the second holder still has it";
            inner.removeListener (&watcher);
            continue;
        }
        // No waiting: it is gone already, and the listener heard of it on this thread.
        EXPECT_EQ (freedOn, caller);
        EXPECT_EQ (watcher.heardOn, caller);
        EXPECT_FALSE (inner.getParent().isValid());
        inner.removeListener (&watcher);
    }
}

TEST (BackgroundRelease, DestructionFreesWhatIsStillWaiting)
{
    std::thread::id freedOn;
    {
        BackgroundRelease release;
        for (int i = 0; i < 100; ++i)
            release.releaseTree (makeTree (freedOn));
    }
    EXPECT_NE (freedOn, std::thread::id());
    EXPECT_NE (freedOn, std::this_thread::get_id());
}
