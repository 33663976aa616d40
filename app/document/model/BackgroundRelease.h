#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace vantor
{
/** Drops the last references to large data off the calling thread: freeing the slices of a
    setup of a hundred thousand slices takes the message thread longer than a turn of its loop
    may. One low-priority worker frees what it is handed, in order; destruction frees whatever
    is still waiting and returns when it is gone. When the worker cannot start, everything is
    freed at once by the caller.

    Only data that no other thread touches may be handed over, and whatever it refers to must
    be safe to free on any thread (juce::String counts its references atomically). A tree goes
    only when nothing else reaches it and nothing listens to it, such as list items made ahead:
    freeing a node tells its children's listeners, so trees taken out of the document are freed
    on the message thread instead (see PiecewiseTreeRelease). */
class BackgroundRelease : private juce::Thread
{
public:
    BackgroundRelease();
    ~BackgroundRelease() override;

    /** Drops this reference on the worker; the object goes there unless someone else still holds
        it, and then with that holder's last reference, wherever it is dropped. */
    template <typename Object>
    void release (std::shared_ptr<Object> object)
    {
        if (object != nullptr)
            enqueue (std::shared_ptr<const void> (std::move (object)));
    }

    /** Blocks until everything handed over so far is freed. */
    void waitUntilIdle();

private:
    void enqueue (std::shared_ptr<const void> object);
    void run() override;

    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::shared_ptr<const void>> waiting;
    bool busy = false;
    bool stopping = false;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE (BackgroundRelease)
};
} // namespace vantor
