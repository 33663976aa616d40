// The deferred save of a large show, seen from the message thread. A show of N slices (N =
// 10,000, 20,000 and 100,000) in each of two shapes: spread over 20 screens, and all in one screen
// (as LED walls and DMX setups are often built):
//   - writing the whole document (the XML built and replaced atomically): what the message
//     thread did for every deferred save while the save ran there;
//   - the copy of the document the background save starts from, in one piece;
//   - the longest time the message loop stopped answering during one whole deferred save, from
//     the edit until the saved state comes back: the longest gap between the calls of a 1 ms
//     timer, so that time the loop spends waiting for work does not count (and the most
//     processor time the message thread spent within one gap, which leaves out the time the
//     machine gave to other work). The message thread now makes that copy a few milliseconds per
//     timer tick. Measured twice: after an edit, and after an edit while the sequence preview
//     plays (the active step moves on every 250 ms, which changes the document being copied).

#include "keys/DocumentIds.h"
#include "RecordingReporter.h"
#include "setup/Screen.h"
#include "store/DocumentWriter.h"
#include "store/FileLess.h"
#include "store/HeapTuning.h"
#include "TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <utility>

using namespace vantor;

namespace
{
constexpr int manyScreens = 20;
constexpr int sizes[] = { 10000, 20000, 100000 };
constexpr int shapes[] = { manyScreens, 1 };

/** A show's size and shape: the benchmarks' two arguments. */
using ShowKey = std::pair<int, int>; // slices, screens

ShowKey keyOf (const benchmark::State& state)
{
    return { (int) state.range (0), (int) state.range (1) };
}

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
    Show (int numSlices, int numScreens)
    {
        // The store opens the document the show built before it saved: it starts empty here.
        auto node = store.getOrCreateChild (DocumentIds::screens);
        node.removeAllChildren (nullptr);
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

    /** The most processor time the message thread spent between two calls: the gap without
        the time the machine gave to other work, or the thread spent waiting. */
    double getLongestBusyMs() const noexcept { return longestBusyMs; }

private:
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        const auto busy = threadCpuMs();
        if (lastCallMs > 0.0)
        {
            longestGapMs = std::max (longestGapMs, now - lastCallMs);
            longestBusyMs = std::max (longestBusyMs, busy - lastBusyMs);
        }
        lastCallMs = now;
        lastBusyMs = busy;
    }

    static double threadCpuMs()
    {
#if JUCE_LINUX
        timespec time {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &time);
        return (double) time.tv_sec * 1000.0 + (double) time.tv_nsec / 1.0e6;
#else
        return juce::Time::getMillisecondCounterHiRes();
#endif
    }

    double lastCallMs = 0.0, lastBusyMs = 0.0;
    double longestGapMs = 0.0, longestBusyMs = 0.0;
};

std::map<ShowKey, std::unique_ptr<Show>>& shows()
{
    static std::map<ShowKey, std::unique_ptr<Show>> built;
    return built;
}

Show& showOf (const benchmark::State& state)
{
    auto& show = shows()[keyOf (state)];
    if (show == nullptr)
        show = std::make_unique<Show> (keyOf (state).first, keyOf (state).second);
    return *show;
}

/** What the message loop went through during the deferred saves of one show. */
struct SaveTurns
{
    double longestMs = 0.0;   // the longest gap of the probe
    double busiestMs = 0.0;   // the most processor time of the message thread within one gap
    double copyingTicks = 0.0; // per save
};

/** Per show: the saves of an edit, and of an edit while the sequence preview plays. */
std::map<ShowKey, SaveTurns>& saves (bool playing)
{
    static std::map<ShowKey, SaveTurns> quiet, played;
    return playing ? played : quiet;
}

/** Stands in for the sequencer's preview while it plays: the active step moves on every 250 ms,
    a change of the document that is no edit (nothing is marked unsaved). */
class Playback : private juce::Timer
{
public:
    explicit Playback (juce::ValueTree document) : appState (document.getOrCreateChildWithName (DocumentIds::appState, nullptr))
    {
        startTimer (250);
    }
    ~Playback() override { stopTimer(); }

private:
    void timerCallback() override { appState.setProperty (DocumentIds::activeStep, ++step % 16, nullptr); }

    juce::ValueTree appState;
    int step = 0;
};

void BM_WriteDocument (benchmark::State& state)
{
    auto& show = showOf (state);
    const DocumentWriter::Targets targets { show.store.getFile(), show.store.getFile().getSiblingFile ("verts.dat") };
    for (auto _ : state)
        benchmark::DoNotOptimize (DocumentWriter::write (show.store.getDocument(), targets).project.wasOk());
}

void BM_SnapshotCopy (benchmark::State& state)
{
    auto& show = showOf (state);
    for (auto _ : state)
        benchmark::DoNotOptimize (show.store.getDocument().createCopy().getNumChildren());
}

/** The longest single turn of the message loop while an edit is saved, the write on its own
    thread included; with a second argument of 1, while the sequence preview plays. */
void BM_DeferredSaveStall (benchmark::State& state)
{
    auto& show = showOf (state);
    const bool playing = state.range (2) != 0;
    std::optional<Playback> playback;
    if (playing)
        playback.emplace (show.store.getDocument());
    const int ticksBefore = show.store.copyingTicks;
    TurnProbe probe;
    for (auto _ : state)
    {
        show.store.getDocument().setProperty ("edit", juce::Random::getSystemRandom().nextInt(), nullptr);
        show.store.markUnsaved();
        while (! show.store.isSaved())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    auto& turns = saves (playing)[keyOf (state)];
    turns = { probe.getLongestGapMs(), probe.getLongestBusyMs(),
              (double) (show.store.copyingTicks - ticksBefore) / (double) state.iterations() };
    state.counters["longest_turn_ms"] = turns.longestMs;
    state.counters["longest_busy_ms"] = turns.busiestMs;
    state.counters["copying_ticks"] = turns.copyingTicks;
}

/** The longest gap of the probe while the message loop has nothing to do: what the machine
    itself adds to every gap measured. */
double idleLongestGapMs()
{
    TurnProbe probe;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);
    return probe.getLongestGapMs();
}

/** Every size in every shape. */
void showsOfEveryShape (benchmark::internal::Benchmark* benchmark)
{
    for (auto screens : shapes)
        for (auto size : sizes)
            benchmark->Args ({ size, screens });
}

/** Every size in every shape, saved after a quiet edit and while the preview plays. */
void savesOfEveryShape (benchmark::internal::Benchmark* benchmark)
{
    for (auto playing : { 0, 1 })
        for (auto screens : shapes)
            for (auto size : sizes)
                benchmark->Args ({ size, screens, playing });
}

BENCHMARK (BM_WriteDocument)->Apply (showsOfEveryShape)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SnapshotCopy)->Apply (showsOfEveryShape)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DeferredSaveStall)->Apply (savesOfEveryShape)->Unit (benchmark::kMillisecond);

/** The time of a benchmark's run of a show. */
double timeOf (const RecordingReporter& reporter, const char* benchmark, const ShowKey& show)
{
    return reporter.timeOf (std::string (benchmark) + "/" + std::to_string (show.first), show.second);
}

/** "_<slices>" for the many-screen show (the names its lines always had), "_one_screen_<slices>"
    for the other. */
std::string suffixOf (const ShowKey& show)
{
    return (show.second == 1 ? "_one_screen_" : "_") + std::to_string (show.first);
}
} // namespace

int main (int argc, char** argv)
{
    // As the program does.
    HeapTuning::mergeFreedBlocksAtOnce();
    // A scratch HOME: the show and its preferences must never reach the user's folders.
    TemporaryHome home;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        benchmark::Shutdown();
        shows().clear();

        for (auto screens : shapes)
            for (auto size : sizes)
            {
                const ShowKey show { size, screens };
                const auto& quiet = saves (false)[show];
                const auto& played = saves (true)[show];
                std::printf ("slices %d in %d screen%s: whole write %.1f ms (the old stall), snapshot copy %.1f ms, longest "
                             "message-loop turn during a deferred save %.1f ms (%.1f ms of it busy), timer ticks spent "
                             "copying per save %.1f; while the preview plays %.1f ms (%.1f ms busy), %.1f ticks\n",
                             size, screens, screens == 1 ? "" : "s", timeOf (reporter, "BM_WriteDocument", show),
                             timeOf (reporter, "BM_SnapshotCopy", show), quiet.longestMs, quiet.busiestMs, quiet.copyingTicks,
                             played.longestMs, played.busiestMs, played.copyingTicks);
            }

        std::printf ("longest gap of a 1 ms timer in 2 s with nothing to do: %.1f ms\n", idleLongestGapMs());

        for (auto screens : shapes)
        {
            const ShowKey show { 100000, screens };
            const auto suffix = suffixOf (show);
            // The message thread keeps only the copy of the document; the write happens beside it.
            std::printf ("ratio deferred_save_stall_vs_whole_write%s %.2f <= 0.5\n", suffix.c_str(),
                         saves (false)[show].longestMs / timeOf (reporter, "BM_WriteDocument", show));
            // No turn of the message loop may take longer than a slice of work is allowed to,
            // neither when the document stays as it is until it is copied nor when the preview
            // keeps changing it.
            std::printf ("ratio deferred_save_longest_turn_vs_50ms%s %.2f <= 1.00\n", suffix.c_str(),
                         saves (false)[show].longestMs / 50.0);
            std::printf ("ratio deferred_save_while_playing_longest_turn_vs_50ms%s %.2f <= 1.00\n", suffix.c_str(),
                         saves (true)[show].longestMs / 50.0);
        }
    }
    return 0;
}
