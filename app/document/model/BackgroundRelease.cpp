/*
 * A single worker thread waits on the condition variable for references that enqueue adds. It
 * takes the whole queue under the lock and drops it outside the lock. waitUntilIdle watches `busy`
 * together with the empty queue to learn when everything handed over is gone.
 */
#include "model/BackgroundRelease.h"

#include <utility>

namespace vantor
{
BackgroundRelease::BackgroundRelease()
    : juce::Thread ("Background release")
{
    // When the thread fails to start, enqueue refuses every object, so each one is freed on the
    // calling thread.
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
        // The batch is freed with the lock released, so enqueue does not wait for a long free to
        // finish.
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
