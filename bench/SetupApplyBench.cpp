// Taking a large output setup that was read in the background: the message thread's part of it
// (the longest single turn of the message loop from the start of the import until it is in
// use) against the bare read of the same setup, in one run. The application model alone, without
// panels: the canvas's part is measured by the whole-program benchmark. Also the message thread's
// cost of the pieces of that turn that are known to be large: building "slices.dat" and
// "views.dat", and resetting the grid.
// The number of slices is the first argument (20,000 when missing); they are spread over 20
// screens, or put in one screen when the next argument is "one_screen":
//   taskset -c 2 build/bench/vantor_bench_setup_apply 100000 one_screen
// Target: the longest turn within a quarter of the bare read, and within the limit of a turn (50 ms
// up to 20,000 slices, 250 ms at 100,000).

#include "EmbeddedPluginArchive.h"
#include "LargeSetupHome.h"
#include "MedianTimes.h"
#include "ProcessHome.h"
#include "SetupShape.h"
#include "TemporaryHome.h"
#include "AppModel.h"
#include "keys/DocumentIds.h"
#include "model/ViewsExchange.h"
#include "setup/OutputSetupContent.h"
#include "store/HeapTuning.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <algorithm>
#include <iostream>
#include <vector>

using namespace vantor;

namespace
{
constexpr int manyScreens = 20;
constexpr double targetRatio = 0.25;
constexpr int saveTimeoutMs = 120000;
SetupShape shape = SetupShape::of (20000, false, manyScreens);

/** The longest a turn of the message loop may take on a setup of `numSlices`. */
double turnLimitMs (int numSlices)
{
    return numSlices <= 20000 ? 50.0 : 250.0;
}

/** A private HOME with Arena using the large setup, and a model that has taken it. */
struct Stage
{
    Stage()
    {
        setupFile = shape.writeHome (home.getHome());
        AppEnvironment environment;
        environment.plugins = getEmbeddedPluginArchive();
        environment.updateServer = { "http://127.0.0.1:9/", true, 1000 }; // never contacted here
        model = std::make_unique<AppModel> (std::move (environment));
        model->initialiseDocument();
        // Every id is new to the show here: the views take the whole setup, unlike the imports
        // of the same setup measured below.
        firstImportLongestTurn = longestTurnUntilImported();
    }

    /** Runs the message loop until no import is under way; the longest single turn in ms. The
        turns after it, until the document is saved and the trees it replaced are freed, are
        noted in settlingTurnsMs. */
    double longestTurnUntilImported()
    {
        const auto longest = longestTurnUntil ([this] { return ! model->isImporting(); });
        model->dataManager.waitForExchangeFiles();
        // The import arms the deferred save, which copies the document on the message thread a
        // second later: left to itself it would land in the next import's read.
        settlingTurnsMs.push_back (longestTurnUntil ([this]
        {
            return model->dataManager.isSaved() && model->dataManager.getTreeRelease().isIdle();
        }));
        return longest;
    }

    /** Runs the message loop a millisecond at a time until `done` answers true (or the save's
        timeout has passed); the longest single turn in ms. */
    static double longestTurnUntil (const std::function<bool()>& done)
    {
        double longest = 0.0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (saveTimeoutMs);
        while (! done() && std::chrono::steady_clock::now() < end)
        {
            const auto start = std::chrono::steady_clock::now();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            const std::chrono::duration<double, std::milli> turn = std::chrono::steady_clock::now() - start;
            longest = juce::jmax (longest, turn.count());
        }
        return longest;
    }

    bool hasAllSlices() const { return model->screens.getSliceCount() == shape.numSlices(); }

    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryHome home;
    juce::File setupFile;
    std::unique_ptr<AppModel> model;
    double firstImportLongestTurn = 0.0;
    std::vector<double> settlingTurnsMs;
};

Stage& stage()
{
    static Stage instance;
    return instance;
}

void bareRead (benchmark::State& state)
{
    const auto& file = stage().setupFile;
    for (auto _ : state)
        if (! OutputSetupContent::read (file).readable)
            state.SkipWithError ("the generated setup did not read back");
}

/** The import as the user asks for it, timed by the longest turn of the message loop. */
void longestTurnOfImport (benchmark::State& state)
{
    auto& scene = stage();
    for (auto _ : state)
    {
        scene.model->importOutputSetup (true);
        state.SetIterationTime (scene.longestTurnUntilImported() / 1000.0);
        if (! scene.hasAllSlices())
            state.SkipWithError ("the setup was not taken");
    }
}

/** Times `piece` on the model holding the setup, with the exchange writes it starts finished
    outside the time. */
template <typename Piece>
void timePiece (benchmark::State& state, Piece piece)
{
    auto& model = *stage().model;
    for (auto _ : state)
    {
        piece (model);
        state.PauseTiming();
        model.dataManager.waitForExchangeFiles();
        state.ResumeTiming();
    }
}

void slicesFile (benchmark::State& state)
{
    timePiece (state, [] (AppModel& model) { model.dataManager.writeSlicesFileIfChanged(); });
}

void viewsFileOfNewViews (benchmark::State& state)
{
    // After an import every view is new to the exchange: a fresh one has none of them kept.
    timePiece (state, [] (AppModel& model)
    {
        ViewsExchange fresh;
        auto bytes = fresh.serialise (model.dataManager.getOrCreateChild (DocumentIds::views),
                                      model.dataManager.getOrCreateChild (DocumentIds::screens),
                                      model.dataManager.getViewRevisions(), {});
        benchmark::DoNotOptimize (bytes.getData());
    });
}

void resetGrid (benchmark::State& state)
{
    timePiece (state, [] (AppModel& model) { model.grid.resetGrid(); });
}

BENCHMARK (bareRead)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);
// One import per repetition: left to itself the library would run as many imports as it takes
// the measured turns to add up to its minimum time, so the shorter the turn, the more imports
// of a whole second's read each, and a run pinned to one core would take minutes.
BENCHMARK (longestTurnOfImport)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1)->Repetitions (5)
    ->ReportAggregatesOnly (true);
BENCHMARK (slicesFile)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (viewsFileOfNewViews)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (resetGrid)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);
} // namespace

int main (int argc, char** argv)
{
    // A home of its own (see ProcessHome), so nothing the benchmark starts reaches the account's.
    ProcessHome home;
    // As the program does.
    HeapTuning::mergeFreedBlocksAtOnce();
    shape = takeSetupShapeArguments (argc, argv, shape.numSlices(), manyScreens);

    initialiseInterleaved (argc, argv);
    std::cout << "setup: " << shape.describe() << ", "
              << (stage().setupFile.getSize() / 1024) << " KiB" << std::endl;

    MedianTimes reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    for (const auto* piece : { "slicesFile", "viewsFileOfNewViews", "resetGrid" })
        std::cout << "message thread, " << piece << ": " << juce::String (reporter.timeOf (piece), 1) << " ms" << std::endl;
    std::cout << "message thread, longest turn of the first import, into an empty show: "
              << juce::String (stage().firstImportLongestTurn, 1) << " ms" << std::endl;
    std::cout << "message thread, longest turn of the import: " << juce::String (reporter.timeOf ("longestTurnOfImport"), 1)
              << " ms; bare read: " << juce::String (reporter.timeOf ("bareRead"), 1) << " ms" << std::endl;

    // The lines of the many-screen setup keep the names they always had.
    const auto suffix = shape.oneScreen ? shape.ratioSuffix() : std::string();
    printRatio ("setup_apply_longest_turn" + suffix, reporter.medianOf ("longestTurnOfImport"), reporter.medianOf ("bareRead"),
                targetRatio);
    const auto limit = turnLimitMs (shape.numSlices());
    printRatio ("setup_apply_longest_turn_vs_" + std::to_string ((int) limit) + "ms" + shape.ratioSuffix(),
                reporter.medianOf ("longestTurnOfImport"), limit, 1.0);
    printRatio ("setup_apply_first_import_longest_turn_vs_" + std::to_string ((int) limit) + "ms" + shape.ratioSuffix(),
                stage().firstImportLongestTurn, limit, 1.0);
    const auto& settling = stage().settlingTurnsMs;
    const auto longestSettling = settling.empty() ? 0.0 : *std::max_element (settling.begin(), settling.end());
    std::cout << "message thread, longest turn after any import until saved and freed: " << juce::String (longestSettling, 1)
              << " ms" << std::endl;
    printRatio ("setup_apply_longest_turn_after_import_vs_" + std::to_string ((int) limit) + "ms" + shape.ratioSuffix(),
                longestSettling, limit, 1.0);
    benchmark::Shutdown();
    return 0;
}
