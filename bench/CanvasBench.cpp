// Cost of a step change on the slice canvas against a full repaint of the same canvas, with N
// rectangular slices (1,000 and 4,000) spread over a 1920 x 1080 composition shown 1:1 in a
// window. The active step lights every third slice; the next step differs in 10 slices (5 go
// dark, 5 light up).
//   - step change: the model makes the other step active and tells the preview, the preview
//     restyles its buttons, and the window paints what that invalidated;
//   - full repaint (the baseline): the whole preview is invalidated and painted.
// Needs a display without the shared-memory extension, so that every paint reaches the window at
// once instead of waiting for the previous one to be acknowledged:
//   xvfb-run -a -s "-screen 0 1920x1080x24 -extension MIT-SHM" build/bench/vantor_bench_canvas
#include "canvas/Preview.h"
#include "keys/DocumentIds.h"
#include "lookandfeel/Palette.h"
#include "AppModel.h"

#include "BodyApplication.h"
#include "MedianTimes.h"
#include "MessageLoop.h"
#include "TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace vantor;

namespace
{
constexpr int compositionWidth = 1920;
constexpr int compositionHeight = 1080;
constexpr int changedSlices = 10;

/** The window's background under the canvas, as the main window shows it. */
class Backdrop : public juce::Component
{
public:
    Backdrop() { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (Palette::windowBackgroundColour); }
};

/** A model with N slices, the preview registered with it, shown in a window. */
class Canvas
{
public:
    explicit Canvas (int numSlices)
    {
        buildScreens (numSlices);
        model.addUpdateableComponent (&preview);
        model.initialiseDocument();
        model.sequences.skipToSequence (0);

        juce::Array<juce::int64> lit, next;
        for (int i = 0; i < sliceIds.size(); i += 3)
            lit.add (sliceIds[i]);
        next = lit;
        for (int i = 0; i < changedSlices / 2; ++i)
        {
            next.removeAllInstancesOf (sliceIds[i * 3 * 7]);
            next.add (sliceIds[i * 3 * 7 + 1]);
        }
        model.steps.setStepSliceIdsInActiveSequence (0, lit);
        model.steps.setStepSliceIdsInActiveSequence (1, next);
        model.steps.skipToStep (0, false);

        backdrop.setBounds (0, 0, compositionWidth, compositionHeight);
        backdrop.addAndMakeVisible (preview);
        backdrop.addToDesktop (0);
        backdrop.setVisible (true);
        pumpMessagesUntil ([this] { return backdrop.isShowing(); }, 3000);
        paintPending();
    }

    ~Canvas()
    {
        backdrop.removeFromDesktop();
        model.dataManager.waitForExchangeFiles();
    }

    void paintPending() { backdrop.getPeer()->performAnyPendingRepaintsNow(); }

    AppModel model;
    Preview preview { &model };
    Backdrop backdrop;
    juce::Array<juce::int64> sliceIds;

private:
    /** Square slices on a grid filling the composition, on one screen. */
    void buildScreens (int numSlices)
    {
        const int columns = (int) std::lround (std::sqrt (numSlices * 16.0 / 9.0));
        const int rows = (numSlices + columns - 1) / columns;
        const float cellWidth = (float) compositionWidth / (float) columns;
        const float cellHeight = (float) compositionHeight / (float) rows;

        Screen screen;
        screen.uniqueId = 1;
        screen.name = "Screen";
        for (int i = 0; i < numSlices; ++i)
        {
            Slice slice;
            slice.uniqueId = 100000 + i;
            slice.name = "Slice " + juce::String (i);
            slice.inputRect.addRectangle ((float) (i % columns) * cellWidth + 2.0f, (float) (i / columns) * cellHeight + 2.0f,
                                          cellWidth - 4.0f, cellHeight - 4.0f);
            slice.output = slice.inputRect;
            screen.slices.add (slice);
            sliceIds.add (slice.uniqueId);
        }

        auto node = model.dataManager.getOrCreateChild (DocumentIds::screens);
        node.appendChild (screen.toValueTree(), nullptr);
        node.setProperty ("x", compositionWidth, nullptr);
        node.setProperty ("y", compositionHeight, nullptr);
    }
};

std::map<int, std::unique_ptr<Canvas>>& canvases()
{
    static std::map<int, std::unique_ptr<Canvas>> built;
    return built;
}

Canvas& canvasFor (int numSlices)
{
    auto& built = canvases()[numSlices];
    if (built == nullptr)
        built = std::make_unique<Canvas> (numSlices);
    return *built;
}

void BM_StepChange (benchmark::State& state)
{
    auto& canvas = canvasFor ((int) state.range (0));
    int step = 0;
    for (auto _ : state)
    {
        step = 1 - step;
        canvas.model.steps.skipToStep (step, false);
        canvas.paintPending();
    }
    state.counters["changed"] = changedSlices;
}

void BM_FullRepaint (benchmark::State& state)
{
    auto& canvas = canvasFor ((int) state.range (0));
    for (auto _ : state)
    {
        canvas.preview.repaint();
        canvas.paintPending();
    }
}

BENCHMARK (BM_StepChange)->Arg (1000)->Arg (4000)->Unit (benchmark::kMicrosecond)->UseRealTime()->Repetitions (5);
BENCHMARK (BM_FullRepaint)->Arg (1000)->Arg (4000)->Unit (benchmark::kMicrosecond)->UseRealTime()->Repetitions (5);
} // namespace

int main (int argc, char** argv)
{
    // A scratch HOME: the document, its preferences and the exchange files of the benchmark
    // must never reach the user's folders.
    TemporaryHome home;

    initialiseInterleaved (argc, argv);
    const auto result = runInsideApplication (argc, argv, []
    {
        MedianTimes reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        benchmark::Shutdown();
        canvases().clear();

        for (auto size : { 1000, 4000 })
        {
            const auto stepChange = reporter.timeOf ("BM_StepChange/" + std::to_string (size));
            const auto fullRepaint = reporter.timeOf ("BM_FullRepaint/" + std::to_string (size));
            std::printf ("slices %d: step change with %d changed %.1f us, full repaint %.1f us\n", size, changedSlices, stepChange, fullRepaint);
            std::printf ("ratio canvas_step_change_vs_full_repaint_%d %.3f <= 0.1\n", size, stepChange / fullRepaint);
        }
    });

    return result;
}
