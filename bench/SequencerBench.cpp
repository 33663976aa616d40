// The sequencer bar on a document of 4,000 slices:
//   - rebuilding the step row when the step count changes, for 16, 256 and 1,024 steps (the
//     sequencer's stepsChanged after switching between sequences of N and N - 1 steps: the
//     buttons are made anew and laid out);
//   - one tick of the preview clock at 16, 256 and 1,024 steps, every step lighting its share of
//     the slices: the active step moves on, the registered panels are told, and the sequencer
//     lights the next button and scrolls it into view without rebuilding the row.
// The rebuild should grow linearly with the steps; a tick should cost a small part of a rebuild
// at the same size (a tick that rebuilt the row would cost as much as the rebuild).

#include "keys/DocumentIds.h"
#include "MedianTimes.h"
#include "AppModel.h"
#include "sequencer/Sequencer.h"
#include "setup/Screen.h"
#include "ProcessHome.h"
#include "TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace vantor;

namespace
{
constexpr int numSlices = 4000;
constexpr int stepCounts[] = { 16, 256, 1024 };

/** A scratch HOME, the whole model and a registered sequencer of the program's usual size. For
    each step count N the document has a sequence of N steps (every step lit) and one of N - 1. */
class Bench
{
public:
    Bench()
    {
        model.addUpdateableComponent (&sequencer);
        sequencer.setBounds (0, 0, 1600, 100);
        buildScreens();
        int position = 0;
        for (auto count : stepCounts)
        {
            sequenceWith[count] = position;
            buildSequence (position++, count);
            buildSequence (position++, count - 1);
        }
        model.dataManager.waitForExchangeFiles();
        model.dataManager.getUndoManager().clearUndoHistory();
    }

    ~Bench() { model.dataManager.waitForExchangeFiles(); }

    /** Makes the sequence of `count` steps (or of count - 1) active, without telling anyone. */
    void activate (int count, bool oneFewer)
    {
        model.dataManager.setActiveSequence (sequenceWith[count] + (oneFewer ? 1 : 0));
        model.dataManager.setActiveStep (0);
    }

    TemporaryHome home;
    AppModel model;
    Sequencer sequencer;

private:
    void buildScreens()
    {
        juce::Array<Slice> slices;
        for (int i = 0; i < numSlices; ++i)
        {
            Slice slice;
            slice.uniqueId = 100000 + i;
            slice.name = "Slice " + juce::String (i);
            slice.inputRect.addRectangle ((float) (i % 80) * 20.0f, (float) (i / 80) * 20.0f, 16.0f, 16.0f);
            slice.output = slice.inputRect;
            slices.add (slice);
        }
        Screen screen;
        screen.uniqueId = 1;
        screen.name = "Screen 1";
        screen.slices = slices;
        model.dataManager.getOrCreateChild (DocumentIds::screens).appendChild (screen.toValueTree(), nullptr);
    }

    /** A chase: step s lights every slice whose number leaves s when divided by the count. */
    void buildSequence (int position, int count)
    {
        model.dataManager.getSequence (position); // the active position is kept within the sequences
        model.dataManager.setActiveSequence (position);
        model.steps.changeStepCount (count - 1);
        for (int step = 0; step < count; ++step)
        {
            juce::Array<juce::int64> ids;
            for (int i = step; i < numSlices; i += count)
                ids.add (100000 + i);
            model.steps.setStepSliceIdsInActiveSequence (step, ids);
        }
    }

    std::map<int, int> sequenceWith;
};

std::unique_ptr<Bench> bench;

void BM_StepperRebuild (benchmark::State& state)
{
    const int count = (int) state.range (0);
    bool oneFewer = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        oneFewer = ! oneFewer;
        bench->activate (count, oneFewer);
        state.ResumeTiming();

        bench->sequencer.stepsChanged();
    }
}

void BM_PlaybackTick (benchmark::State& state)
{
    const int count = (int) state.range (0);
    bench->activate (count, false);
    bench->sequencer.stepsChanged();
    for (auto _ : state)
        bench->sequencer.timerCallback();
}

BENCHMARK (BM_StepperRebuild)->Arg (16)->Arg (256)->Arg (1024)->Unit (benchmark::kMicrosecond)->Repetitions (5);
BENCHMARK (BM_PlaybackTick)->Arg (16)->Arg (256)->Arg (1024)->Unit (benchmark::kMicrosecond)->Repetitions (5);

double timeOf (const MedianTimes& reporter, const char* name, int count)
{
    return reporter.timeOf (std::string (name) + "/" + std::to_string (count));
}
} // namespace

int main (int argc, char** argv)
{
    // A home of its own (see ProcessHome), so nothing the benchmark starts reaches the account's.
    ProcessHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    bench = std::make_unique<Bench>();

    initialiseInterleaved (argc, argv);
    MedianTimes reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    bench.reset();

    for (auto count : stepCounts)
        std::printf ("steps %d: rebuild %.1f us, tick %.2f us\n", count, timeOf (reporter, "BM_StepperRebuild", count),
                     timeOf (reporter, "BM_PlaybackTick", count));

    // Growth from 16 to 1,024 steps divided by the growth of the steps (64): 1 is linear.
    const auto rebuildGrowth = timeOf (reporter, "BM_StepperRebuild", 1024) / timeOf (reporter, "BM_StepperRebuild", 16);
    const auto tickGrowth = timeOf (reporter, "BM_PlaybackTick", 1024) / timeOf (reporter, "BM_PlaybackTick", 16);
    std::printf ("growth 16 -> 1024 steps (x64): rebuild x%.1f, tick x%.1f\n", rebuildGrowth, tickGrowth);
    std::printf ("ratio stepper_rebuild_growth_1024_vs_16_over_linear %.2f <= 1.5\n", rebuildGrowth / 64.0);
    std::printf ("ratio playback_tick_vs_rebuild_1024 %.3f <= 0.1\n",
                 timeOf (reporter, "BM_PlaybackTick", 1024) / timeOf (reporter, "BM_StepperRebuild", 1024));
    return 0;
}
