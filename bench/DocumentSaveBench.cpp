// The deferred save of a large show, seen from the message thread. A show of N slices (20
// screens, N = 10,000 and 100,000):
//   - writing the whole document (the XML built and replaced atomically): what the message
//     thread did for every deferred save while the save ran there;
//   - the copy of the document the background save starts from, the message thread's part now;
//   - the longest time the message loop stopped answering during one whole deferred save, from
//     the edit until the saved state comes back.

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

    FileLess store { "3.9.0" };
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

/** The longest single turn of the message loop while an edit is saved. */
void BM_DeferredSaveStall (benchmark::State& state)
{
    auto& show = showOf ((int) state.range (0));
    double longestMs = 0.0;
    for (auto _ : state)
    {
        show.store.getDocument().setProperty ("edit", juce::Random::getSystemRandom().nextInt(), nullptr);
        show.store.markUnsaved();
        while (! show.store.isSaved())
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            longestMs = std::max (longestMs, juce::Time::getMillisecondCounterHiRes() - start);
        }
    }
    stallsMs()[(int) state.range (0)] = longestMs;
    state.counters["longest_turn_ms"] = longestMs;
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
                         "during a deferred save %.1f ms\n",
                         size, reporter.timeOf ("BM_WriteDocument", size), reporter.timeOf ("BM_SnapshotCopy", size),
                         stallsMs()[size]);

        // The message thread keeps only the copy of the document; the write happens beside it.
        std::printf ("ratio deferred_save_stall_vs_whole_write_100000 %.2f <= 0.5\n",
                     stallsMs()[100000] / reporter.timeOf ("BM_WriteDocument", 100000));
    }
    return 0;
}
