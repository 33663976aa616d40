// A frame of FxVantor at 1920 × 1080 with 2,000 slices while a 32 MB "sequences.dat" is read and
// right after it, against the steady frame of the same scene. Two files of that size: a valid
// one whose single step names the 2,000 slices and then millions of ids of no slice, and a
// damaged one of millions of empty sequences (beyond what the program writes). The watcher
// parses and derives on its own thread, so the host's frames should not notice either. FxTesca,
// which rebuilds its whole mesh after a change, is measured on the valid file the same way.
//
// A change is measured per repetition: the steady scene is written back (not timed), the large
// file replaces it, and every frame is timed until the "Sequence" choices show the new file, then
// three more. The time of the change is the worse of the median frame during the read and the
// slowest of the three frames after it.

#include "ExchangeFiles.h"
#include "HostedFrameStage.h"
#include "MedianTimes.h"
#include "ProcessHome.h"
#include "SliceGrid.h"
#include "keys/DocumentIds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace vantor;

namespace
{
constexpr unsigned int width = 1920, height = 1080;
constexpr int columns = 50, rows = 40, sliceCount = columns * rows, stepCount = 64;
constexpr juce::int64 firstUid = 1000;
constexpr size_t fileSize = size_t (32) * 1024 * 1024;

void writeSteadySequences (const juce::String& name)
{
    std::vector<std::vector<juce::int64>> steps (stepCount);
    for (int i = 0; i < sliceCount; ++i)
        steps[static_cast<size_t> (i % stepCount)].push_back (firstUid + i);
    ExchangeFiles::write (ExchangeFiles::sequences ({ ExchangeFiles::sequence (name, 1, steps) }), "sequences");
}

void writeScene()
{
    ExchangeFiles::write (ExchangeFiles::slices (SliceGrid::sliceNodes (width, height, columns, rows, firstUid)), "slices");
    writeSteadySequences ("Steady");
}

/** Writes the head of one node of the binary tree form; its children follow it. */
void writeNodeHead (juce::MemoryOutputStream& out, const juce::Identifier& type,
                    const std::vector<std::pair<juce::Identifier, juce::var>>& properties, int numChildren)
{
    out.writeString (type.toString());
    out.writeCompressedInt (static_cast<int> (properties.size()));
    for (const auto& [name, value] : properties)
    {
        out.writeString (name.toString());
        value.writeToStream (out);
    }
    out.writeCompressedInt (numChildren);
}

/** One sequence of one step: the scene's slices, then ids of no slice up to the file's size. */
juce::MemoryBlock hugeStepFile (const juce::String& name)
{
    constexpr size_t emptyIdBytes = 8; // "slice", no properties, no children
    const int unknownIds = static_cast<int> (fileSize / emptyIdBytes);
    juce::MemoryOutputStream out (fileSize + 65536);
    writeNodeHead (out, "sequences", {}, 1);
    writeNodeHead (out, DocumentIds::sequence, { { DocumentIds::name, name }, { DocumentIds::uid, 2 } }, 1);
    writeNodeHead (out, DocumentIds::steps, { { DocumentIds::last, 0 } }, 1);
    writeNodeHead (out, DocumentIds::step, { { DocumentIds::index, 0 } }, sliceCount + unknownIds);
    for (int i = 0; i < sliceCount; ++i)
        writeNodeHead (out, DocumentIds::slice, { { DocumentIds::uniqueId, firstUid + i } }, 0);
    for (int i = 0; i < unknownIds; ++i)
        writeNodeHead (out, DocumentIds::slice, {}, 0);
    return out.getMemoryBlock();
}

/** Millions of empty sequences: more than the program ever writes, so the file is damaged. */
juce::MemoryBlock manySequencesFile()
{
    constexpr size_t emptySequenceBytes = 11; // "sequence", no properties, no children
    const int count = static_cast<int> (fileSize / emptySequenceBytes);
    juce::MemoryOutputStream out (fileSize + 65536);
    writeNodeHead (out, "sequences", {}, count);
    for (int i = 0; i < count; ++i)
        writeNodeHead (out, DocumentIds::sequence, {}, 0);
    return out.getMemoryBlock();
}

struct Stage : HostedFrameStage
{
    Stage() : HostedFrameStage (width, height, writeScene)
    {
        vantor.setParameter (2, (10.0f + 0.5f) / stepCount); // step 10, halfway through its fade
        vantor.setParameter (3, 0.25f);                        // 8 echoes
        tesca.setParameter (2, 0.5f);                          // halfway through the run
        renderUntilChoices ({ "Steady" });
    }

    /** The plugin a benchmark argument names: 0 FxVantor, 1 FxTesca. */
    HostedPlugin& plugin (juce::int64 which) { return which == 0 ? vantor : tesca; }
    const PluginLibrary& library (juce::int64 which) const { return which == 0 ? vantorLibrary : tescaLibrary; }

    std::vector<std::string> choices() { return library (timed).elementNames (1, plugin (timed).id()); }

    double timedFrame()
    {
        const auto start = std::chrono::steady_clock::now();
        plugin (timed).process (target, { input.description() }, false);
        glFinish();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    /** Frames until the choices are these; the time of each. */
    std::vector<double> renderUntilChoices (const std::vector<std::string>& names)
    {
        std::vector<double> times;
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        while (choices() != names && juce::Time::getMillisecondCounter() < deadline)
            times.push_back (timedFrame());
        return times;
    }

    PluginLibrary vantorLibrary { VANTOR_PLUGIN_FXVANTOR };
    HostedPlugin vantor { vantorLibrary, target.viewport() };
    PluginLibrary tescaLibrary { VANTOR_PLUGIN_FXTESCA };
    HostedPlugin tesca { tescaLibrary, target.viewport() };
    /** Which plugin the frames are of (see plugin). */
    juce::int64 timed = 0;
    int changes = 0;
};

Stage& stage()
{
    static Stage instance;
    return instance;
}

double median (std::vector<double> times)
{
    if (times.empty())
        return 0.0;
    std::nth_element (times.begin(), times.begin() + static_cast<long> (times.size() / 2), times.end());
    return times[times.size() / 2];
}

/** The steady scene, written back after whatever change ran before; argument: the plugin. */
void BM_SteadyFrame (benchmark::State& state)
{
    auto& s = stage();
    s.timed = state.range (0);
    const auto name = juce::String ("Steady ") + juce::String (++s.changes);
    writeSteadySequences (name);
    s.renderUntilChoices ({ name.toStdString() });
    s.runFrames (state, s.plugin (s.timed));
}

/** First argument 0: the valid file of one huge step; 1: the damaged file of many sequences.
    Second: the plugin. */
void BM_FrameWhileAFileChanges (benchmark::State& state)
{
    auto& s = stage();
    const bool damaged = state.range (0) == 1;
    s.timed = state.range (1);
    for (auto _ : state)
    {
        const auto name = juce::String ("Change ") + juce::String (++s.changes);
        writeSteadySequences (name);
        s.renderUntilChoices ({ name.toStdString() });

        ExchangeFiles::writeBytes (damaged ? manySequencesFile() : hugeStepFile (name + " large"), "sequences");
        const auto during = s.renderUntilChoices ({ damaged ? "Sequence 1" : (name + " large").toStdString() });
        double after = 0.0;
        for (int i = 0; i < 3; ++i)
            after = std::max (after, s.timedFrame());
        state.SetIterationTime (std::max (median (during), after));
        state.counters["frames_during"] = static_cast<double> (during.size());
        // Which of the two decides the time.
        state.counters["during_ms"] = median (during) * 1000.0;
        state.counters["after_ms"] = after * 1000.0;
        // The frame that takes the change in is one of those during the read, where the median
        // hides it: its time, for a plugin that rebuilds on a change.
        state.counters["slowest_during_ms"] = during.empty() ? 0.0 : *std::max_element (during.begin(), during.end()) * 1000.0;
    }
}

BENCHMARK (BM_SteadyFrame)->Arg (0)->Arg (1)->UseRealTime()->Repetitions (5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FrameWhileAFileChanges)
    ->Args ({ 0, 0 })
    ->Args ({ 1, 0 })
    ->Args ({ 0, 1 })
    ->UseManualTime()
    ->Iterations (1)
    ->Repetitions (3)
    ->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    // A home of its own (see ProcessHome), so nothing the benchmark starts reaches the account's.
    ProcessHome home;
    initialiseInterleaved (argc, argv);
    MedianTimes reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    const auto valid = reporter.medianOf ("BM_FrameWhileAFileChanges/0/0");
    const auto damaged = reporter.medianOf ("BM_FrameWhileAFileChanges/1/0");
    const auto worse = valid && damaged ? std::optional<double> (std::max (*valid, *damaged)) : std::nullopt;
    printRatio ("vantor_frame_while_32mb_sequences_change_vs_steady", worse, reporter.medianOf ("BM_SteadyFrame/0"), 1.5);
    printRatio ("tesca_frame_while_32mb_sequences_change_vs_steady", reporter.medianOf ("BM_FrameWhileAFileChanges/0/1"),
                reporter.medianOf ("BM_SteadyFrame/1"), 1.5);
    benchmark::Shutdown();
    return 0;
}
