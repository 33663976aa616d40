// Importing a large Arena output setup (20 screens of 500 slices, half of them with 12-point
// bezier masks) against parsing the same text with juce::XmlDocument alone, in one run.
// Target: the whole import (file read, checks, parse, screens, composition size) within 1.5 times
// the bare parse.

#include "BareSetupImport.h"
#include "GeneratedSetup.h"
#include "io/XmlFileReader.h"
#include "MedianTimes.h"
#include "setup/OutputSetupReader.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

using namespace vantor;

namespace
{
constexpr int numScreens = 20;
constexpr int slicesPerScreen = 500;
constexpr int maskPoints = 12;
constexpr double targetRatio = 1.5;

struct SetupFixture
{
    SetupFixture()
    {
        file.replaceWithText (text);
    }

    ~SetupFixture()
    {
        file.deleteFile();
    }

    juce::String text = GeneratedSetup::makeText (numScreens, slicesPerScreen, maskPoints);
    juce::File file = juce::File::createTempFile (".xml");
};

SetupFixture& setup()
{
    static SetupFixture fixture;
    return fixture;
}

void bareParse (benchmark::State& state)
{
    const auto& text = setup().text;
    for (auto _ : state)
    {
        auto document = juce::XmlDocument::parse (text);
        benchmark::DoNotOptimize (document.get());
    }
    state.SetBytesProcessed (state.iterations() * text.getNumBytesAsUTF8());
}

// What an import does: read and parse the file once, then take the screens and the size.
void setupImport (benchmark::State& state)
{
    const auto& file = setup().file;
    for (auto _ : state)
        if (importSetupOnce (file) != numScreens)
            state.SkipWithError ("the generated setup did not read back");
}

// The same through the two file-taking calls, which read and parse the file each.
void setupImportByFile (benchmark::State& state)
{
    const auto& file = setup().file;
    for (auto _ : state)
    {
        auto screens = readOutputSetupScreens (file);
        auto size = readCompositionSize (file);
        benchmark::DoNotOptimize (screens.getRawDataPointer());
        benchmark::DoNotOptimize (size);
    }
}

// Repetitions are interleaved (see main) so that a change in machine load hits all alike.
BENCHMARK (bareParse)->Unit (benchmark::kMillisecond)->Repetitions (9)->ReportAggregatesOnly (true);
BENCHMARK (setupImport)->Unit (benchmark::kMillisecond)->Repetitions (9)->ReportAggregatesOnly (true);
BENCHMARK (setupImportByFile)->Unit (benchmark::kMillisecond)->Repetitions (9)->ReportAggregatesOnly (true);

} // namespace

int main (int argc, char** argv)
{
    initialiseInterleaved (argc, argv);
    std::cout << "setup: " << numScreens << " screens x " << slicesPerScreen << " slices, "
              << (setup().text.getNumBytesAsUTF8() / 1024) << " KiB" << std::endl;

    MedianTimes reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    const auto parse = reporter.medianOf ("bareParse");
    const auto import = reporter.medianOf ("setupImport");
    const auto byFile = reporter.medianOf ("setupImportByFile");
    if (parse && byFile)
        std::cout << "two file reads: " << (*byFile / *parse) << " x the bare parse" << std::endl;
    if (! parse || ! import)
    {
        std::cout << "ratio setup_import n/a <= " << targetRatio << std::endl;
        return 0;
    }
    std::cout << "ratio setup_import " << juce::String (*import / *parse, 2) << " <= " << targetRatio << std::endl;
    benchmark::Shutdown();
    return 0;
}
