// Taking a large output setup that was read in the background: the message thread's part of it
// (the longest single turn of the message loop from the start of the import until it is in
// use) against the bare read of the same setup, in one run. The application model alone, without
// panels: the canvas's part is measured by the whole-program benchmark. Also the message thread's
// cost of the pieces of that turn that are known to be large: building "slices.dat" and
// "views.dat", and resetting the grid.
// The number of slices is the first argument (20,000 when missing); it is spread over 20 screens.
// Target: the longest turn within a quarter of the bare read.

#include "EmbeddedPluginArchive.h"
#include "LargeSetupHome.h"
#include "MedianTimes.h"
#include "MessageLoop.h"
#include "SliceCountArgument.h"
#include "TemporaryHome.h"
#include "AppModel.h"
#include "keys/DocumentIds.h"
#include "model/ViewsExchange.h"
#include "setup/OutputSetupContent.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>

using namespace vantor;

namespace
{
constexpr int numScreens = 20;
constexpr double targetRatio = 0.25;
constexpr int saveTimeoutMs = 120000;
int slicesPerScreen = 1000;

/** A private HOME with Arena using the large setup, and a model that has taken it. */
struct Stage
{
    Stage()
    {
        setupFile = LargeSetupHome::write (home.getHome(), numScreens, slicesPerScreen);
        AppEnvironment environment;
        environment.plugins = getEmbeddedPluginArchive();
        environment.updateServer = { "http://127.0.0.1:9/", true, 1000 }; // never contacted here
        model = std::make_unique<AppModel> (std::move (environment));
        model->initialiseDocument();
        // Every id is new to the show here: the views take the whole setup, unlike the imports
        // of the same setup measured below.
        firstImportLongestTurn = longestTurnUntilImported();
    }

    /** Runs the message loop until no import is under way; the longest single turn in ms. */
    double longestTurnUntilImported()
    {
        double longest = 0.0;
        while (model->isImporting())
        {
            const auto start = std::chrono::steady_clock::now();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            const std::chrono::duration<double, std::milli> turn = std::chrono::steady_clock::now() - start;
            longest = juce::jmax (longest, turn.count());
        }
        model->dataManager.waitForExchangeFiles();
        // The import arms the deferred save, which copies the document on the message thread a
        // second later: that turn is the save's (its own benchmark measures it), and left to
        // itself it would land in the next import's read.
        pumpMessagesUntil ([this] { return model->dataManager.isSaved(); }, saveTimeoutMs);
        return longest;
    }

    bool hasAllSlices() const { return model->screens.getSliceCount() == numScreens * slicesPerScreen; }

    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryHome home;
    juce::File setupFile;
    std::unique_ptr<AppModel> model;
    double firstImportLongestTurn = 0.0;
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
    slicesPerScreen = juce::jmax (1, takeSliceCountArgument (argc, argv, numScreens * slicesPerScreen) / numScreens);

    initialiseInterleaved (argc, argv);
    std::cout << "setup: " << numScreens << " screens x " << slicesPerScreen << " slices, "
              << (stage().setupFile.getSize() / 1024) << " KiB" << std::endl;

    MedianTimes reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    for (const auto* piece : { "slicesFile", "viewsFileOfNewViews", "resetGrid" })
        std::cout << "message thread, " << piece << ": " << juce::String (reporter.timeOf (piece), 1) << " ms" << std::endl;
    std::cout << "message thread, longest turn of the first import, into an empty show: "
              << juce::String (stage().firstImportLongestTurn, 1) << " ms" << std::endl;
    std::cout << "message thread, longest turn of the import: " << juce::String (reporter.timeOf ("longestTurnOfImport"), 1)
              << " ms; bare read: " << juce::String (reporter.timeOf ("bareRead"), 1) << " ms" << std::endl;

    printRatio ("setup_apply_longest_turn", reporter.medianOf ("longestTurnOfImport"), reporter.medianOf ("bareRead"),
                targetRatio);
    benchmark::Shutdown();
    return 0;
}
