// Cost of one edit end to end on the message thread, on a document of N slices (20 screens) and
// 64 sequences of 64 steps in which every sequence lights each slice once (a chase of N / 64
// slices a step):
//   - "Set Current Step": the transaction, the tree edits, the hand-off of "sequences.dat" to its
//     writer (the whole file is taken as a snapshot), documentChanged and the notification of the
//     registered panels;
//   - one movement of an "Adjust Borders" drag on a grid of the N slices with a "Column" pattern:
//     sorting the visible slices into the borders, storing the grid and regenerating the steps.
// Baselines in the same run: serialising the sequences snapshot alone, and building the visible
// slices and sorting them into the grid alone. Sizes 500, 2,000 and 8,000 slices.

#include "achievements/AchievementManager.h"
#include "model/DataManager.h"
#include "keys/DocumentIds.h"
#include "model/GridManager.h"
#include "RecordingReporter.h"
#include "model/ScreenManager.h"
#include "model/StepManager.h"
#include "TemporaryHome.h"
#include "model/UiBehaviour.h"
#include "io/ValueTreeStreamWriter.h"
#include "model/ViewManager.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace vantor;

namespace
{
constexpr int numSequences = 64;
constexpr int stepsPerSequence = 64;
constexpr int numScreens = 20;

/** Panels that do what a real panel's hook does first: note that something changed. */
class CountingPanel : public UpdateableComponent
{
public:
    void stepsChanged() override { ++changes; }
    void sequencesChanged() override { ++changes; }
    int changes = 0;
};

/** The model's parts as the application wires them, on a document built for the benchmark. The
    program's folders live in a scratch HOME, so the benchmark never touches the user's files. */
class Model
{
public:
    explicit Model (int numSlices)
    {
        for (auto& panel : panelObjects)
            panels.add (&panel);
        buildScreens (numSlices);
        buildSequences (numSlices);
        views.getViewIds();
        data.getUndoManager().clearUndoHistory();
    }

    ~Model() { data.waitForExchangeFiles(); }

    /** The ids of every `stepsPerSequence`-th slice starting at `offset`. */
    juce::Array<juce::int64> chaseStep (int offset) const
    {
        juce::Array<juce::int64> ids;
        for (int i = offset; i < sliceIds.size(); i += stepsPerSequence)
            ids.add (sliceIds[i]);
        return ids;
    }

    UiBehaviour ui;
    AchievementManager achievements { ui };
    DataManager data { &achievements };
    std::array<CountingPanel, 12> panelObjects;
    PanelList panels;
    StepManager steps { &data, &panels, &achievements };
    ScreenManager screens { &data, &panels, &achievements };
    ViewManager views { &data, &screens, &panels };
    GridManager grid { &data, &panels, &views, &steps };
    juce::Array<juce::int64> sliceIds;
    juce::Array<int> columnBorders, rowBorders;

private:
    /** Square slices of 20 px on a grid 30 px apart, split over the screens row by row. */
    void buildScreens (int numSlices)
    {
        const int columns = (int) std::lround (std::sqrt (numSlices * 1.25));
        const int rows = (numSlices + columns - 1) / columns;
        auto node = data.getOrCreateChild (DocumentIds::screens);
        juce::Array<Screen> screenList;
        screenList.resize (numScreens);
        for (int i = 0; i < numSlices; ++i)
        {
            Slice slice;
            slice.uniqueId = 100000 + i;
            slice.name = "Slice " + juce::String (i);
            const float x = (float) (i % columns) * 30.0f, y = (float) (i / columns) * 30.0f;
            slice.inputRect.addRectangle (x, y, 20.0f, 20.0f);
            slice.output = slice.inputRect;
            auto& screen = screenList.getReference (i * numScreens / numSlices);
            screen.slices.add (slice);
            sliceIds.add (slice.uniqueId);
        }
        for (int s = 0; s < numScreens; ++s)
        {
            screenList.getReference (s).uniqueId = s + 1;
            node.appendChild (screenList.getReference (s).toValueTree(), nullptr);
        }
        for (int c = 0; c <= columns; ++c)
            columnBorders.add (c * 30 - 5);
        for (int r = 0; r <= rows; ++r)
            rowBorders.add (r * 30 - 5);
    }

    void buildSequences (int numSlices)
    {
        juce::ignoreUnused (numSlices);
        for (int s = 0; s < numSequences; ++s)
        {
            data.setActiveSequence (s);
            steps.changeStepCount (stepsPerSequence - 1);
            for (int step = 0; step < stepsPerSequence; ++step)
                steps.setStepSliceIdsInActiveSequence (step, chaseStep ((step + s) % stepsPerSequence));
        }
        data.setActiveSequence (numSequences / 2);
        data.setActiveStep (stepsPerSequence / 2);
        data.waitForExchangeFiles();
    }
};

std::map<int, std::unique_ptr<Model>>& models()
{
    static std::map<int, std::unique_ptr<Model>> built;
    return built;
}

Model& modelFor (int numSlices)
{
    auto& built = models()[numSlices];
    if (built == nullptr)
        built = std::make_unique<Model> (numSlices);
    return *built;
}

void BM_SetCurrentStep (benchmark::State& state)
{
    auto& model = modelFor ((int) state.range (0));
    const juce::Array<juce::Array<juce::int64>> alternatives { model.chaseStep (1), model.chaseStep (2) };
    int next = 0;
    for (auto _ : state)
    {
        model.steps.setActiveStepSliceIds (alternatives[next++ % 2]);

        state.PauseTiming();
        model.data.waitForExchangeFiles();
        state.ResumeTiming();
    }
    state.counters["changed"] = alternatives[0].size();
}

void BM_SerialiseSequences (benchmark::State& state)
{
    auto& model = modelFor ((int) state.range (0));
    const auto sequences = model.data.getOrCreateChild (DocumentIds::sequences);
    for (auto _ : state)
    {
        ValueTreeStreamWriter writer (1 << 16);
        writer.writeTree (sequences);
        auto bytes = writer.takeBytes();
        benchmark::DoNotOptimize (bytes.getData());
    }
}

/** One movement of a border drag: the middle column border moves by one column width and back. */
void BM_AdjustBordersMove (benchmark::State& state)
{
    auto& model = modelFor ((int) state.range (0));
    PatternSettings columns;
    columns.grain = PatternSettings::column;
    model.grid.applyFactory (columns);

    auto moved = model.columnBorders;
    const int middle = moved.size() / 2;
    int direction = 1;
    model.grid.beginAdjustBorders();
    for (auto _ : state)
    {
        moved.set (middle, moved[middle] + direction * 30);
        direction = -direction;
        model.grid.setBorders (moved, model.rowBorders);
    }
    model.grid.reapplyPattern();
    model.data.waitForExchangeFiles();
}

void BM_VisibleSlicesIntoGrid (benchmark::State& state)
{
    auto& model = modelFor ((int) state.range (0));
    FactoryGrid grid (10);
    for (auto _ : state)
    {
        grid.setBorders (model.columnBorders, model.rowBorders);
        grid.setSlices (model.views.getVisibleSlices());
        benchmark::DoNotOptimize (grid.getCells().size());
    }
}

BENCHMARK (BM_SerialiseSequences)->Arg (500)->Arg (2000)->Arg (8000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_SetCurrentStep)->Arg (500)->Arg (2000)->Arg (8000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_VisibleSlicesIntoGrid)->Arg (500)->Arg (2000)->Arg (8000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_AdjustBordersMove)->Arg (500)->Arg (2000)->Arg (8000)->Unit (benchmark::kMicrosecond);

/** Growth of the time from 500 to 8,000 slices divided by the growth of the slices (16): 1 means
    linear, 16 would mean quadratic. */
double growthOverLinear (const RecordingReporter& reporter, const std::string& name)
{
    const auto growth = reporter.timeOf (name, 8000) / reporter.timeOf (name, 500);
    std::printf ("growth %s 500 -> 8000 slices: time x%.2f, slices x16, normalised %.2f\n", name.c_str(), growth,
                 growth / 16.0);
    return growth / 16.0;
}
} // namespace

int main (int argc, char** argv)
{
    // A scratch HOME: the document, its preferences and the exchange files of the benchmark
    // must never reach the user's folders.
    TemporaryHome home;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        benchmark::Shutdown();
        models().clear();

        for (auto size : { 500, 2000, 8000 })
            std::printf ("slices %d: set current step %.1f us (sequences snapshot alone %.1f us), border move %.1f us "
                         "(visible slices into the grid alone %.1f us)\n",
                         size, reporter.timeOf ("BM_SetCurrentStep", size), reporter.timeOf ("BM_SerialiseSequences", size),
                         reporter.timeOf ("BM_AdjustBordersMove", size), reporter.timeOf ("BM_VisibleSlicesIntoGrid", size));

        const auto stepGrowth = growthOverLinear (reporter, "BM_SetCurrentStep");
        const auto borderGrowth = growthOverLinear (reporter, "BM_AdjustBordersMove");
        const auto stepVersusSnapshot = reporter.timeOf ("BM_SetCurrentStep", 2000) / reporter.timeOf ("BM_SerialiseSequences", 2000);
        const auto borderVersusGrid = reporter.timeOf ("BM_AdjustBordersMove", 2000) / reporter.timeOf ("BM_VisibleSlicesIntoGrid", 2000);

        std::printf ("ratio set_current_step_growth_8000_vs_500_over_linear %.2f <= 1.5\n", stepGrowth);
        std::printf ("ratio adjust_borders_growth_8000_vs_500_over_linear %.2f <= 1.5\n", borderGrowth);
        // The edit itself (a few dozen nodes, the panels, the deferred save) should add little to
        // the snapshot of the file it must hand over.
        std::printf ("ratio set_current_step_vs_sequences_snapshot_2000 %.2f <= 2\n", stepVersusSnapshot);
        // A movement regenerates the steps and stores the grid on top of sorting the slices.
        std::printf ("ratio border_move_vs_sorting_into_grid_2000 %.2f <= 3\n", borderVersusGrid);
    }
    return 0;
}
