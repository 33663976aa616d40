/*
 * Tests BackgroundRelease, which takes shared pointers and lets them go on a thread other than the
 * caller's. Objects with no other holder are destroyed there, waitUntilIdle waits for that work,
 * and destroying the releaser still frees what is queued.
 */
#include "model/BackgroundRelease.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace vantor;

namespace
{
/** Notes the thread it is freed on. */
struct Witness
{
    explicit Witness (std::thread::id& where) : freedOn (where) {}
    // A default thread::id means this destructor has not run yet.
    ~Witness() { freedOn = std::this_thread::get_id(); }
    std::thread::id& freedOn;
};
} // namespace

TEST (BackgroundRelease, FreesWhatNothingElseHoldsOffTheCallingThread)
{
    const auto caller = std::this_thread::get_id();
    std::thread::id listFreedOn, sharedFreedOn;
    auto stillHeld = std::make_shared<Witness> (sharedFreedOn);

    BackgroundRelease release;
    release.release (std::make_shared<const Witness> (listFreedOn));
    release.release (std::shared_ptr<const Witness> (stillHeld));
    release.waitUntilIdle();

    EXPECT_NE (listFreedOn, std::thread::id());
    EXPECT_NE (listFreedOn, caller);

    // A holder that remains keeps the object, and frees it where it lets go.
    EXPECT_EQ (sharedFreedOn, std::thread::id());
    // Dropping the last holder here frees the object on the test's own thread.
    stillHeld.reset();
    EXPECT_EQ (sharedFreedOn, caller);
}

TEST (BackgroundRelease, DestructionFreesWhatIsStillWaiting)
{
    std::thread::id freedOn;
    {
        BackgroundRelease release;
        for (int i = 0; i < 100; ++i)
            release.release (std::make_shared<const Witness> (freedOn));
    }
    EXPECT_NE (freedOn, std::thread::id());
    EXPECT_NE (freedOn, std::this_thread::get_id());
}
