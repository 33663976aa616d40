// The deferred save of a large show, seen from the message thread. A show of N slices (20
// screens, N = 10,000 and 100,000):
//   - writing the whole document (the XML built and replaced atomically): what the message
//     thread did for every deferred save while the save ran there;
//   - the copy of the document the background save starts from, in one piece;
//   - the longest time the message loop stopped answering during one whole deferred save, from
//     the edit until the saved state comes back: the longest gap between the calls of a 1 ms
//     timer, so that time the loop spends waiting for work does not count. The message thread
//     now makes that copy a few milliseconds per timer tick.

#include "keys/DocumentIds.h"
#include "RecordingReporter.h"
#include "setup/Screen.h"
#include "store/DocumentWriter.h"
#include "store/FileLess.h"
#include "TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace vantor;

namespace
{
constexpr int numScreens = 20;

/** The store, counting the timer ticks a deferred save spends copying the document. */
class CountingStore : public FileLess
{
public:
    CountingStore() : FileLess ("3.9.0") {}
    int copyingTicks = 0;

private:
    void backgroundSaveCopying() override { ++copyingTicks; }
};

/** A store whose document holds square slices of 20 px on a grid 30 px apart, split over the
    screens. */
class Show
{
public:
    explicit Show (int numSlices)
    {
        auto node = store.getOrCreateChild (DocumentIds::screens);
        juce::Array<Screen> screens;
        screens.resize (numScreens);
        for (int i = 0; i < numSlices; ++i)
        {
            Slice slice;
            slice.uniqueId = 100000 + i;
            slice.name = "Slice " + juce::String (i);
            const float x = (float) (i % 400) * 30.0f, y = (float) (i / 400) * 30.0f;
            slice.inputRect.addRectangle (x, y, 20.0f, 20.0f);
            slice.output = slice.inputRect;
            screens.getReference (i * numScreens / numSlices).slices.add (slice);
        }
        for (int s = 0; s < numScreens; ++s)
        {
            screens.getReference (s).uniqueId = s + 1;
            node.appendChild (screens.getReference (s).toValueTree(), nullptr);
        }
    }

    CountingStore store;
};

/** A 1 ms timer noting the longest gap between its calls: how long the message loop kept
    everything else waiting. Timers due together are called in one go, so a long timer callback
    of the store delays this one by as much. */
class TurnProbe : private juce::Timer
{
public:
    TurnProbe() { startTimer (1); }
    ~TurnProbe() override { stopTimer(); }

    double getLongestGapMs() const noexcept { return longestGapMs; }

private:
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (lastCallMs > 0.0)
            longestGapMs = std::max (longestGapMs, now - lastCallMs);
        lastCallMs = now;
    }

    double lastCallMs = 0.0;
    double longestGapMs = 0.0;
};

std::map<int, std::unique_ptr<Show>>& shows()
{
    static std::map<int, std::unique_ptr<Show>> built;
    return built;
}

Show& showOf (int numSlices)
{
    auto& show = shows()[numSlices];
    if (show == nullptr)
        show = std::make_unique<Show> (numSlices);
    return *show;
}

std::map<int, double>& stallsMs()
{
    static std::map<int, double> stalls;
    return stalls;
}

std::map<int, double>& copyingTicksPerSave()
{
    static std::map<int, double> ticks;
    return ticks;
}

void BM_WriteDocument (benchmark::State& state)
{
    auto& show = showOf ((int) state.range (0));
    const DocumentWriter::Targets targets { show.store.getFile(), show.store.getFile().getSiblingFile ("verts.dat") };
    for (auto _ : state)
        benchmark::DoNotOptimize (DocumentWriter::write (show.store.getDocument(), targets).project.wasOk());
}

void BM_SnapshotCopy (benchmark::State& state)
{
    auto& show = showOf ((int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (show.store.getDocument().createCopy().getNumChildren());
}

/** The longest single turn of the message loop while an edit is saved, the write on its own
    thread included. */
void BM_DeferredSaveStall (benchmark::State& state)
{
    auto& show = showOf ((int) state.range (0));
    const int ticksBefore = show.store.copyingTicks;
    TurnProbe probe;
    for (auto _ : state)
    {
        show.store.getDocument().setProperty ("edit", juce::Random::getSystemRandom().nextInt(), nullptr);
        show.store.markUnsaved();
        while (! show.store.isSaved())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    const auto longestMs = probe.getLongestGapMs();
    stallsMs()[(int) state.range (0)] = longestMs;
    copyingTicksPerSave()[(int) state.range (0)] = (double) (show.store.copyingTicks - ticksBefore) / (double) state.iterations();
    state.counters["longest_turn_ms"] = longestMs;
    state.counters["copying_ticks"] = copyingTicksPerSave()[(int) state.range (0)];
}

/** The longest gap of the probe while the message loop has nothing to do: what the machine
    itself adds to every gap measured. */
double idleLongestGapMs()
{
    TurnProbe probe;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);
    return probe.getLongestGapMs();
}

BENCHMARK (BM_WriteDocument)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SnapshotCopy)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DeferredSaveStall)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    // A scratch HOME: the show and its preferences must never reach the user's folders.
    TemporaryHome home;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        benchmark::Shutdown();
        shows().clear();

        for (auto size : { 10000, 100000 })
            std::printf ("slices %d: whole write %.1f ms (the old stall), snapshot copy %.1f ms, longest message-loop turn "
                         "during a deferred save %.1f ms, timer ticks spent copying per save %.1f\n",
                         size, reporter.timeOf ("BM_WriteDocument", size), reporter.timeOf ("BM_SnapshotCopy", size),
                         stallsMs()[size], copyingTicksPerSave()[size]);

        std::printf ("longest gap of a 1 ms timer in 2 s with nothing to do: %.1f ms\n", idleLongestGapMs());

        // The message thread keeps only the copy of the document; the write happens beside it.
        std::printf ("ratio deferred_save_stall_vs_whole_write_100000 %.2f <= 0.5\n",
                     stallsMs()[100000] / reporter.timeOf ("BM_WriteDocument", 100000));
        // No turn of the message loop may take longer than a slice of work is allowed to.
        std::printf ("ratio deferred_save_longest_turn_vs_50ms_100000 %.2f <= 1.00\n", stallsMs()[100000] / 50.0);
    }
    return 0;
}
