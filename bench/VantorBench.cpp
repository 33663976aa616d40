// One frame of FxVantor at 1920 × 1080 with 5,000 lit slices (a sequence of 64 steps, 8 echoes)
// against a pass-through frame of the same input in the same host (FxPassThrough, the baseline
// of the runtime benchmark, measured the same way: no clear, glFinish after each frame).
//
// Slice i is lit in every step k with k mod 9 = i mod 9, so the current step and its 8 echoes
// together light all 5,000 slices (the current step's at half fade) and each step list holds
// about 556 uids: a frame that searched the step lists per slice would cost 5,000 × 9 × 556
// comparisons; looking the lit uids up costs about 5,000. The opacity pass is also measured alone
// for 64 and 1,024 steps of that density: it must not grow with the steps.

#include "ExchangeFiles.h"
#include "HostedFrameStage.h"
#include "MedianTimes.h"
#include "ProcessHome.h"
#include "SliceGrid.h"
#include "SliceOpacities.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace vantor;

namespace
{
constexpr unsigned int width = 1920, height = 1080;
constexpr int columns = 100, rows = 50, sliceCount = columns * rows, stepCount = 64, echoResidues = 9;
constexpr juce::int64 firstUid = 1000;

/** Slice i lit in every step k with k mod 9 = i mod 9. */
std::vector<std::vector<juce::int64>> chaseSteps (int count)
{
    std::vector<std::vector<juce::int64>> steps (static_cast<size_t> (count));
    for (int k = 0; k < count; ++k)
        for (int i = k % echoResidues; i < sliceCount; i += echoResidues)
            steps[static_cast<size_t> (k)].push_back (firstUid + i);
    return steps;
}

void writeScene()
{
    ExchangeFiles::write (ExchangeFiles::slices (SliceGrid::sliceNodes (width, height, columns, rows, firstUid)), "slices");
    ExchangeFiles::write (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("Chase", 1, chaseSteps (stepCount)) }), "sequences");
}

/** The host, the input and both plugins, made once for the whole run. */
struct Stage : HostedFrameStage
{
    Stage() : HostedFrameStage (width, height, writeScene)
    {
        vantor.setParameter (2, (10.0f + 0.5f) / stepCount); // step 10, halfway through its fade
        vantor.setParameter (3, 0.25f);                        // 0.25 · 0.5 · 64 = 8 echoes

        // The watchers read the files a moment after the instance starts: wait until the last
        // slice is lit.
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        while (target.pixel (width - 10, height - 10).a == 0 && juce::Time::getMillisecondCounter() < deadline)
            vantor.process (target, { input.description() });
    }

    PluginLibrary vantorLibrary { VANTOR_PLUGIN_FXVANTOR };
    HostedPlugin vantor { vantorLibrary, target.viewport() };
};

Stage& stage()
{
    static Stage instance;
    return instance;
}

void BM_PassThroughFrame (benchmark::State& state)
{
    stage().runFrames (state, stage().passThrough);
}

void BM_VantorFrame (benchmark::State& state)
{
    stage().runFrames (state, stage().vantor);
}

/** The opacity pass alone, over the same 5,000 slices, for sequences of 64 and 1,024 steps of
    the same density: it must not grow with the steps (16 times the uid entries). */
void BM_OpacityPass (benchmark::State& state)
{
    juce::Array<SliceRecord> slices;
    for (int i = 0; i < sliceCount; ++i)
    {
        SliceRecord slice;
        slice.uid = firstUid + i;
        slice.pointCount = 4;
        slices.add (slice);
    }
    SliceOpacities opacities;
    opacities.setSlices (slices);

    SliceOpacities::Steps steps;
    for (const auto& uids : chaseSteps (static_cast<int> (state.range (0))))
    {
        juce::Array<juce::int64> step;
        for (const auto uid : uids)
            step.add (uid);
        steps.add (std::move (step));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize (opacities.compute (steps, 10, 0.5f, 8, 1).data());
}

BENCHMARK (BM_OpacityPass)->Arg (64)->Arg (1024)->Repetitions (5)->Unit (benchmark::kMicrosecond);

// Real time: the GL driver renders on threads of its own. The repetitions run interleaved (see
// main), so disturbances from other work on the machine fall on both.
BENCHMARK (BM_PassThroughFrame)->UseRealTime()->Repetitions (5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_VantorFrame)->UseRealTime()->Repetitions (5)->Unit (benchmark::kMillisecond);

} // namespace

int main (int argc, char** argv)
{
    // A home of its own (see ProcessHome), so nothing the benchmark starts reaches the account's.
    ProcessHome home;
    initialiseInterleaved (argc, argv);
    MedianTimes reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    printRatio ("vantor_frame_5000_slices_vs_pass_through", reporter.medianOf ("BM_VantorFrame"), reporter.medianOf ("BM_PassThroughFrame"), 1.5);
    printRatio ("opacity_pass_1024_vs_64_steps", reporter.medianOf ("BM_OpacityPass/1024"), reporter.medianOf ("BM_OpacityPass/64"), 1.25);
    benchmark::Shutdown();
    return 0;
}
