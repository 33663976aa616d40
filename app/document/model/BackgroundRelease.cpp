#include "model/BackgroundRelease.h"

#include <utility>

namespace vantor
{
namespace
{
/** Whether nothing reaches the nodes below `node` but their parents. Each child is looked at
    through a ValueTree of its own, one reference more than its parent's. A tree deeper than
    any the document holds is not looked into. */
bool onlyParentsReachChildren (const juce::ValueTree& node, int depth)
{
    constexpr int deepestLookedInto = 32;
    if (depth > deepestLookedInto)
        return false;

    for (const auto& child : node)
        if (child.getReferenceCount() != 2 || ! onlyParentsReachChildren (child, depth + 1))
            return false;
    return true;
}

/** Whether nothing reaches the tree but `tree` itself, and nothing reaches a node inside it but
    its parent. */
bool isReachedOnlyFromAbove (const juce::ValueTree& tree)
{
    return tree.getReferenceCount() == 1 && onlyParentsReachChildren (tree, 0);
}
} // namespace

BackgroundRelease::BackgroundRelease()
    : juce::Thread ("Background release")
{
    running = startThread (juce::Thread::Priority::background);
}

BackgroundRelease::~BackgroundRelease()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
    }
    changed.notify_all();
    stopThread (-1);
}

void BackgroundRelease::releaseTree (juce::ValueTree tree)
{
    if (isReachedOnlyFromAbove (tree))
        enqueue (std::make_shared<const juce::ValueTree> (std::move (tree)));
}

void BackgroundRelease::enqueue (std::shared_ptr<const void> object)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (! running)
            return; // the object goes with this call's argument
        waiting.push_back (std::move (object));
    }
    changed.notify_all();
}

void BackgroundRelease::run()
{
    std::unique_lock<std::mutex> guard (lock);
    for (;;)
    {
        changed.wait (guard, [this] { return ! waiting.empty() || stopping; });
        if (waiting.empty())
            return;

        auto batch = std::exchange (waiting, {});
        busy = true;
        guard.unlock();
        batch.clear();
        guard.lock();
        busy = false;
        changed.notify_all();
    }
}

void BackgroundRelease::waitUntilIdle()
{
    std::unique_lock<std::mutex> guard (lock);
    changed.wait (guard, [this] { return waiting.empty() && ! busy; });
}
} // namespace vantor
