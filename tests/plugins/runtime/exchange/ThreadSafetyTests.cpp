// Publishing on the watcher threads while the GL thread reads: run under the sanitizers (and
// under ThreadSanitizer by hand) to catch races; the checks catch torn reads.

#include "ExchangeFiles.h"
#include "QuickLibraryWatchers.h"
#include "TemporaryHome.h"
#include "exchange/VantorData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vantor;

namespace
{
class Reader : public VantorData
{
public:
    void rebuild() override {}
};

/** A sequence named "S<n>" has n steps, each holding the uids 0 .. n-1. */
juce::ValueTree sequencesOfSize (int n)
{
    std::vector<std::vector<juce::int64>> steps (static_cast<size_t> (n));
    for (auto& step : steps)
        for (int uid = 0; uid < n; ++uid)
            step.push_back (uid);
    return ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S" + juce::String (n), n, steps) });
}

juce::ValueTree slicesOfSize (int n)
{
    std::vector<juce::ValueTree> nodes;
    for (int uid = 0; uid < n; ++uid)
        nodes.push_back (ExchangeFiles::slice (uid, ExchangeFiles::rectPath ({ static_cast<float> (uid), 0.0f, 4.0f, 4.0f })));
    return ExchangeFiles::slices (nodes);
}

/** What one frame of a plugin reads; fails the test on a torn list. */
void readLikeAFrame (Reader& reader, std::atomic<int>& frames)
{
    reader.update (0.0f, 0.0f, 0.0f);
    const auto sequence = VantorData::getSequence (0);
    if (sequence.name.isNotEmpty())
    {
        const int n = sequence.name.substring (1).getIntValue();
        ASSERT_EQ (sequence.steps.size(), n);
        for (const auto& step : sequence.steps)
            ASSERT_EQ (step.size(), n);
    }
    const auto slices = VantorData::getSequenceSlices (Selection::at (0));
    for (const auto& slice : slices)
        ASSERT_EQ (slice.pointCount, 4);
    ++frames;
}

TEST (ThreadSafety, ParsersPublishWhileAFrameReads)
{
    // The reader's watchers read the exchange files of an empty home: only the parsers publish.
    TemporaryHome home;
    Reader reader;
    std::atomic<bool> running { true };
    std::vector<std::thread> writers;
    writers.emplace_back ([&] { for (int i = 0; running; ++i) VantorData::parseSequences (sequencesOfSize (1 + i % 12)); });
    writers.emplace_back ([&] { for (int i = 0; running; ++i) VantorData::parseSlices (slicesOfSize (1 + i % 12)); });
    writers.emplace_back ([&] { for (int i = 0; running; ++i) VantorData::parseViews (ExchangeFiles::views ({ ExchangeFiles::view ("V", i, { 1, 2 }) })); });

    std::atomic<int> frames { 0 };
    const auto end = juce::Time::getMillisecondCounter() + 400;
    while (juce::Time::getMillisecondCounter() < end && ! testing::Test::HasFatalFailure())
        readLikeAFrame (reader, frames);

    running = false;
    for (auto& writer : writers)
        writer.join();
    EXPECT_GT (frames.load(), 10);
}

TEST (ThreadSafety, WatchersPublishReplacedFilesWhileAFrameReads)
{
    TemporaryHome home;
    const QuickLibraryWatchers quickWatchers (1);
    ExchangeFiles::write (sequencesOfSize (3), "sequences");
    ExchangeFiles::write (slicesOfSize (3), "slices");

    Reader reader;
    std::atomic<bool> running { true };
    std::thread writer ([&]
    {
        // Each replacement gets a later modification time, so every one is read.
        juce::int64 time = juce::Time::currentTimeMillis();
        for (int i = 0; running; ++i)
        {
            ExchangeFiles::write (sequencesOfSize (1 + i % 9), "sequences");
            ExchangeFiles::write (slicesOfSize (1 + i % 9), "slices");
            time += 1;
            for (const auto* name : { "sequences", "slices" })
                ExchangeFiles::setModificationTimeMs (ExchangeFiles::fileFor (name), time);
            juce::Thread::sleep (2);
        }
    });

    std::atomic<int> frames { 0 };
    const auto firstStamp = VantorData::getSequencesStamp();
    const auto end = juce::Time::getMillisecondCounter() + 500;
    while (juce::Time::getMillisecondCounter() < end && ! testing::Test::HasFatalFailure())
        readLikeAFrame (reader, frames);

    running = false;
    writer.join();
    EXPECT_GT (VantorData::getSequencesStamp(), firstStamp) << "the watchers published while the frames read";
    EXPECT_GT (frames.load(), 10);
}
} // namespace
