// Importing a large Arena output setup (20 screens of 500 slices, half of them with 12-point
// bezier masks) against parsing the same text with juce::XmlDocument alone, in one run.
// Target: the whole import (file read, checks, parse, screens, composition size) within 1.5 times
// the bare parse.

#include "BareSetupImport.h"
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

void writePoints (juce::MemoryOutputStream& out, const char* indent, float x, float y, float w, float h)
{
    out << indent << "<v x=\"" << x << "\" y=\"" << y << "\"/>\n"
        << indent << "<v x=\"" << (x + w) << "\" y=\"" << y << "\"/>\n"
        << indent << "<v x=\"" << (x + w) << "\" y=\"" << (y + h) << "\"/>\n"
        << indent << "<v x=\"" << x << "\" y=\"" << (y + h) << "\"/>\n";
}

void writeBezierMask (juce::MemoryOutputStream& out, float cx, float cy)
{
    out << "            <SliceMask name=\"Mask\">\n"
           "              <ShapeObject name=\"Shape\">\n"
           "                <Params name=\"ShapeParams\">\n"
           "                  <ParamChoice name=\"Point Mode\" value=\"PM_BEZIER\" storeChoices=\"0\"/>\n"
           "                </Params>\n"
           "                <Shape><Contour closed=\"1\"><points>\n";
    for (int i = 0; i < maskPoints; ++i)
    {
        const auto angle = juce::MathConstants<double>::twoPi * i / maskPoints;
        out << "                  <v x=\"" << juce::String (cx + 7.5 * std::cos (angle), 3)
            << "\" y=\"" << juce::String (cy + 7.5 * std::sin (angle), 3) << "\"/>\n";
    }
    out << "                </points><segments/></Contour></Shape>\n"
           "              </ShapeObject>\n"
           "            </SliceMask>\n";
}

void writeSlice (juce::MemoryOutputStream& out, int screen, int index)
{
    const auto x = static_cast<float> ((index % 25) * 16);
    const auto y = static_cast<float> ((index / 25) * 16 + screen);
    out << "          <Slice uniqueId=\"" << (juce::int64 (screen + 1) * 1000003 + index) << "\">\n"
           "            <Params name=\"Common\">\n"
           "              <Param name=\"Name\" T=\"STRING\" default=\"Layer\" value=\"Slice " << (index + 1) << "\"/>\n"
           "              <Param name=\"Enabled\" T=\"BOOL\" default=\"1\" value=\"1\"/>\n"
           "            </Params>\n"
           "            <Params name=\"Output\">\n"
           "              <Param name=\"Flip\" T=\"UINT8\" default=\"0\" value=\"0\"/>\n"
           "            </Params>\n"
           "            <InputRect orientation=\"0\">\n";
    writePoints (out, "              ", x, y, 15.0f, 15.0f);
    out << "            </InputRect>\n"
           "            <OutputRect orientation=\"0\">\n";
    writePoints (out, "              ", x * 2, y * 2, 30.0f, 30.0f);
    out << "            </OutputRect>\n";
    if (index % 2 == 0)
        writeBezierMask (out, x + 7.5f, y + 7.5f);
    out << "          </Slice>\n";
}

juce::String makeSetupText()
{
    juce::MemoryOutputStream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<XmlState name=\"Setup\">\n"
           "  <versionInfo name=\"Resolume Arena\" majorVersion=\"7\" minorVersion=\"15\"/>\n"
           "  <ScreenSetup name=\"ScreenSetup\">\n"
           "    <CurrentCompositionTextureSize width=\"1920\" height=\"1080\"/>\n"
           "    <screens>\n";
    for (int screen = 0; screen < numScreens; ++screen)
    {
        out << "      <Screen name=\"Screen " << (screen + 1) << "\" uniqueId=\"" << (screen + 1) << "\">\n"
               "        <Params name=\"Params\"><Param name=\"Hidden\" value=\"0\"/></Params>\n"
               "        <layers>\n";
        for (int index = 0; index < slicesPerScreen; ++index)
            writeSlice (out, screen, index);
        out << "        </layers>\n"
               "        <OutputDevice><OutputDeviceVirtual width=\"1920\" height=\"1080\"/></OutputDevice>\n"
               "      </Screen>\n";
    }
    out << "    </screens>\n"
           "  </ScreenSetup>\n"
           "</XmlState>\n";
    return out.toUTF8();
}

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

    juce::String text = makeSetupText();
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
