#include "model/BackgroundRelease.h"

#include <utility>

namespace vantor
{
namespace
{
/** Whether nothing reaches the tree but `tree` itself, and nothing reaches a node inside it but
    its parent. Every node looked at is held once more by the walk. */
bool isReachedOnlyFromAbove (const juce::ValueTree& tree)
{
    if (tree.getReferenceCount() != 1)
        return false;

    std::vector<juce::ValueTree> pending { tree };
    while (! pending.empty())
    {
        const auto node = std::move (pending.back());
        pending.pop_back();
        for (int i = 0; i < node.getNumChildren(); ++i)
        {
            auto child = node.getChild (i);
            if (child.getReferenceCount() != 2)
                return false;
            pending.push_back (std::move (child));
        }
    }
    return true;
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
