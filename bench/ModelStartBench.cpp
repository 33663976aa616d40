// The application model's start-up with a 2,000-slice Arena setup and the plugins already
// installed (construction, plugin check, initialiseDocument with the import of the setup, the
// three exchange files on disk), against the bare import of the same setup (parse, screens,
// composition size), in one run. Target: the start-up within 1.5 times the bare import.
// Also the start-up up to where the window can draw its first picture: the same without waiting
// for the exchange files to reach the disk (they are written and synced on their own thread
// while the first frame is drawn).
// Also prints the time of a full reinstall of every plugin library this build packs.

#include "BareSetupImport.h"
#include "EmbeddedPluginArchive.h"
#include "GeneratedSetup.h"
#include "MedianTimes.h"
#include "ProcessHome.h"
#include "TemporaryHome.h"
#include "installer/PluginInstaller.h"
#include "AppModel.h"

#include <benchmark/benchmark.h>

#include <iostream>

using namespace vantor;

namespace
{
constexpr int numScreens = 4;
constexpr int slicesPerScreen = 500;
constexpr double targetRatio = 1.5;

/** A private HOME with Arena 7 using the big setup, the plugins installed once. */
struct Stage
{
    Stage()
    {
        const auto arena = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Resolume Arena");
        setupFile = arena.getChildFile ("Presets/Advanced Output/Big Show.xml");
        setupFile.getParentDirectory().createDirectory();
        setupFile.replaceWithText (GeneratedSetup::makeText (numScreens, slicesPerScreen));
        const auto preferences = arena.getChildFile ("Preferences/AdvancedOutput.xml");
        preferences.getParentDirectory().createDirectory();
        preferences.replaceWithText ("<XmlState name=\"AdvancedOutput\" presetFile=\"Big Show\"/>");

        // The first start installs the plugins and records their version; later starts find them.
        startModel();
    }

    /** The start-up as the program makes it, with the exchange files written. */
    std::unique_ptr<AppModel> startModel()
    {
        auto model = startModelUntilFirstFrame();
        model->dataManager.waitForExchangeFiles();
        return model;
    }

    /** The start-up up to the point where the window may draw. */
    std::unique_ptr<AppModel> startModelUntilFirstFrame()
    {
        AppEnvironment environment;
        environment.plugins = getEmbeddedPluginArchive();
        environment.updateServer = { "http://127.0.0.1:9/", true, 1000 }; // never contacted here
        auto model = std::make_unique<AppModel> (std::move (environment));
        model->initialiseDocument();
        return model;
    }

    /** Makes the next start import the setup afresh, as a first start with this setup does. */
    void forgetDocument()
    {
        FileLess::getAppFolder().getChildFile ("NewVantorDocument.xml").deleteFile();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryHome home;
    juce::File setupFile;
};

Stage& stage()
{
    static Stage instance;
    return instance;
}

void bareImport (benchmark::State& state)
{
    const auto& file = stage().setupFile;
    for (auto _ : state)
        if (importSetupOnce (file) != numScreens)
            state.SkipWithError ("the generated setup did not read back");
}

/** Times starts of the model from a forgotten document, up to the first frame or until the
    exchange files are on disk as well. */
void timeStarts (benchmark::State& state, bool untilFirstFrame)
{
    auto& scene = stage();
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.forgetDocument();
        state.ResumeTiming();

        auto model = untilFirstFrame ? scene.startModelUntilFirstFrame() : scene.startModel();

        state.PauseTiming();
        model->dataManager.waitForExchangeFiles();
        if (model->screens.getSliceCount() != numScreens * slicesPerScreen)
            state.SkipWithError ("the setup was not imported");
        model.reset();
        state.ResumeTiming();
    }
}

void modelStartUp (benchmark::State& state)
{
    timeStarts (state, false);
}

void modelUntilFirstFrame (benchmark::State& state)
{
    timeStarts (state, true);
}

void fullReinstall (benchmark::State& state)
{
    stage();
    UiBehaviour silent;
    PluginInstaller installer (silent, getEmbeddedPluginArchive());
    for (auto _ : state)
        if (! installer.reinstallPlugins (PluginInstaller::getPluginNames()))
            state.SkipWithError ("the reinstall failed");
}

BENCHMARK (bareImport)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (7)->ReportAggregatesOnly (true);
BENCHMARK (modelStartUp)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (7)->ReportAggregatesOnly (true);
BENCHMARK (modelUntilFirstFrame)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (7)->ReportAggregatesOnly (true);
BENCHMARK (fullReinstall)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);
} // namespace

int main (int argc, char** argv)
{
    // A home of its own (see ProcessHome), so nothing the benchmark starts reaches the account's.
    ProcessHome home;
    initialiseInterleaved (argc, argv);
    const auto archive = getEmbeddedPluginArchive();
    juce::MemoryInputStream archiveStream (archive.data, archive.size, false);
    const juce::ZipFile zip (archiveStream);
    std::cout << "setup: " << numScreens << " screens x " << slicesPerScreen << " slices; plugin archive: "
              << zip.getNumEntries() << " libraries, " << (archive.size / 1024) << " KiB" << std::endl;

    MedianTimes reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    if (const auto reinstall = reporter.medianOf ("fullReinstall"))
        std::cout << "full reinstall of " << zip.getNumEntries() << " plugin libraries: " << juce::String (*reinstall, 1) << " ms" << std::endl;

    printRatio ("model_start_to_first_frame", reporter.medianOf ("modelUntilFirstFrame"), reporter.medianOf ("bareImport"),
                targetRatio);

    const auto import = reporter.medianOf ("bareImport");
    const auto startUp = reporter.medianOf ("modelStartUp");
    if (import && startUp)
        std::cout << "ratio model_start_up " << juce::String (*startUp / *import, 2) << " <= " << targetRatio << std::endl;
    else
        std::cout << "ratio model_start_up n/a <= " << targetRatio << std::endl;
    benchmark::Shutdown();
    return 0;
}
