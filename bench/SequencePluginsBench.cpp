// One frame of FxDrumel, FxTesca and FxMorvin at 1920 × 1080 with 600 and 2,000 lit slices in a
// sequence of 64 steps, against two baselines in the same run: a pass-through frame of the same
// input (FxPassThrough), and the same slice mesh drawn alone by the runtime's renderer, outside
// host and plugin, with the blending the plugins set. On the software renderer the triangles cost
// what they cost; a plugin's frame should cost little beyond them.
//
// Slice i lies in step i mod 64, so every slice is drawn once a frame: Drumel with every step
// bumped and no fade (every slice at full level), Tesca halfway through one wipe of all steps
// together, Morvin with each step from a frame of its history. Morvin also copies its input into
// the history every frame: that upload is measured on its own (Morvin on a sequence without
// steps, rotating the same 16 frames) and reported separately, and so is a Morvin frame whose
// steps all sample the newest frame, which tells what reading sixteen frames costs.

#include "ExchangeFiles.h"
#include "HostedFrameStage.h"
#include "MedianTimes.h"
#include "ProcessHome.h"
#include "SliceGrid.h"
#include "exchange/VantorData.h"
#include "render/VantorRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

using namespace vantor;

namespace
{
constexpr unsigned int width = 1920, height = 1080;
constexpr int stepCount = 64;

struct Grid
{
    int sliceCount, columns, rows;
    juce::int64 firstUid;
    float sequenceIndex;
};

const Grid small { 600, 30, 20, 10000, 0.0f };
const Grid large { 2000, 50, 40, 20000, 1.0f };
constexpr float emptySequence = 2.0f;

/** The grid's slices (its count fills its columns and rows). */
std::vector<juce::ValueTree> sliceNodes (const Grid& grid)
{
    return SliceGrid::sliceNodes (width, height, grid.columns, grid.rows, grid.firstUid);
}

std::vector<std::vector<juce::int64>> stepsOf (const Grid& grid)
{
    std::vector<std::vector<juce::int64>> steps (stepCount);
    for (int i = 0; i < grid.sliceCount; ++i)
        steps[static_cast<size_t> (i % stepCount)].push_back (grid.firstUid + i);
    return steps;
}

juce::ValueTree slicesTree()
{
    auto nodes = sliceNodes (small);
    for (auto& node : sliceNodes (large))
        nodes.push_back (node);
    return ExchangeFiles::slices (nodes);
}

void writeScene()
{
    ExchangeFiles::write (slicesTree(), "slices");
    ExchangeFiles::write (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("Small", 1, stepsOf (small)),
                                                      ExchangeFiles::sequence ("Large", 2, stepsOf (large)),
                                                      ExchangeFiles::sequence ("None", 3, {}) }),
                          "sequences");
}

/** The parameters that light every slice of a plugin's sequence. */
using Settings = std::vector<std::pair<unsigned int, float>>;

const Settings drumelSettings { { 2, 0.0f }, { 9, 0.0f } }; // no fade, no auto reset
const Settings tescaSettings { { 2, 0.5f }, { 4, 1.0f } };  // halfway, every step together
const Settings morvinSettings { { 4, 16.0f } };            // 16 frames of history

/** The host, the input and every plugin instance, made once for the whole run. */
struct Stage : HostedFrameStage
{
    Stage() : HostedFrameStage (width, height, writeScene)
    {
        for (const auto* grid : { &small, &large })
        {
            for (auto& [name, library, settings] : std::vector<std::tuple<std::string, PluginLibrary*, const Settings*>> {
                     { "Drumel", &drumelLibrary, &drumelSettings }, { "Tesca", &tescaLibrary, &tescaSettings }, { "Morvin", &morvinLibrary, &morvinSettings } })
            {
                auto& plugin = *plugins.emplace (name + std::to_string (grid->sliceCount), std::make_unique<HostedPlugin> (*library, target.viewport()))
                                    .first->second;
                plugin.setParameter (1, grid->sequenceIndex);
                for (const auto& [index, value] : *settings)
                    plugin.setParameter (index, value);
            }
        }
        auto& upload = *plugins.emplace ("MorvinUpload", std::make_unique<HostedPlugin> (morvinLibrary, target.viewport())).first->second;
        upload.setParameter (1, emptySequence);
        upload.setParameter (4, 16.0f); // the same rotation of 16 frames as the frames measured
        auto& newest = *plugins.emplace ("MorvinNewest", std::make_unique<HostedPlugin> (morvinLibrary, target.viewport())).first->second;
        newest.setParameter (1, small.sequenceIndex);
        newest.setParameter (2, 0.0f);
        newest.setParameter (4, 16.0f);

        // A host's layer textures are filtered linearly, as Morvin's history frames are: the
        // baselines sample the input the same way.
        glBindTexture (GL_TEXTURE_2D, input.name());
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture (GL_TEXTURE_2D, 0);

        // The watchers read the files a moment after the libraries load; Drumel lights a step
        // per "Next" until every step has been bumped.
        std::this_thread::sleep_for (std::chrono::milliseconds (1500));
        for (int i = 0; i < stepCount + 1; ++i)
        {
            for (const auto* name : { "Drumel600", "Drumel2000" })
            {
                plugins.at (name)->setParameter (4, 1.0f);
                plugins.at (name)->process (target, { input.description() });
            }
        }
        for (auto& [name, plugin] : plugins)
            for (int i = 0; i < 20; ++i)
                plugin->process (target, { input.description() });
    }

    PluginLibrary drumelLibrary { VANTOR_PLUGIN_FXDRUMEL };
    PluginLibrary tescaLibrary { VANTOR_PLUGIN_FXTESCA };
    PluginLibrary morvinLibrary { VANTOR_PLUGIN_FXMORVIN };
    std::map<std::string, std::unique_ptr<HostedPlugin>> plugins;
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

void BM_DrumelFrame (benchmark::State& state)
{
    stage().runFrames (state, *stage().plugins.at ("Drumel" + std::to_string (state.range (0))));
}

void BM_TescaFrame (benchmark::State& state)
{
    stage().runFrames (state, *stage().plugins.at ("Tesca" + std::to_string (state.range (0))));
}

void BM_MorvinFrame (benchmark::State& state)
{
    stage().runFrames (state, *stage().plugins.at ("Morvin" + std::to_string (state.range (0))));
}

/** Morvin on a sequence without steps: the copy of the input into its history, and nothing else. */
void BM_MorvinHistoryUpload (benchmark::State& state)
{
    stage().runFrames (state, *stage().plugins.at ("MorvinUpload"));
}

/** Morvin at 600 slices with "Delay" 0: every step from the frame just copied, so the steps
    sample one texture instead of sixteen. */
void BM_MorvinNewestFrame (benchmark::State& state)
{
    stage().runFrames (state, *stage().plugins.at ("MorvinNewest"));
}

/** The same slice mesh drawn by the renderer alone, with the blending the plugins set. */
void BM_MeshAlone (benchmark::State& state)
{
    auto& s = stage();
    const auto& grid = state.range (0) == small.sliceCount ? small : large;
    VantorData::parseSlices (ExchangeFiles::slices (sliceNodes (grid)));
    const auto slices = VantorData::getAllSlices();

    VantorRenderer renderer;
    if (! renderer.init (VantorRenderer::Form::effect))
        return state.SkipWithError ("the slice program did not compile");
    {
        const VantorRenderer::MeshBinding binding (renderer);
        VantorRenderer::buildMesh (slices, 3, width, height, renderer.vertices, renderer.indices);
        renderer.upload (renderer.vertices, { 2, 2 }, renderer.indices);
    }
    const std::vector<float> opacities (renderer.vertices.size() / 4, 1.0f);

    for (auto _ : state)
    {
        s.target.bind();
        {
            const VantorRenderer::MeshBinding binding (renderer);
            glEnable (GL_BLEND);
            glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            renderer.draw (opacities, *s.input.description());
        }
        glDisable (GL_BLEND);
        glBlendFunc (GL_ONE, GL_ZERO);
        glFinish();
    }
    renderer.release();
}

// Real time: the GL driver renders on threads of its own. The repetitions run interleaved (see
// main), so disturbances from other work on the machine fall on every benchmark alike.
BENCHMARK (BM_PassThroughFrame)->UseRealTime()->Repetitions (5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MeshAlone)->Arg (600)->Arg (2000)->UseRealTime()->Repetitions (5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DrumelFrame)->Arg (600)->Arg (2000)->UseRealTime()->Repetitions (5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TescaFrame)->Arg (600)->Arg (2000)->UseRealTime()->Repetitions (5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MorvinFrame)->Arg (600)->Arg (2000)->UseRealTime()->Repetitions (5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MorvinHistoryUpload)->UseRealTime()->Repetitions (5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MorvinNewestFrame)->UseRealTime()->Repetitions (5)->Unit (benchmark::kMillisecond);

} // namespace

int main (int argc, char** argv)
{
    // A home of its own (see ProcessHome), so nothing the benchmark starts reaches the account's.
    ProcessHome home;
    initialiseInterleaved (argc, argv);
    MedianTimes reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    // The console reporter ends on a colour reset without a line break: the ratio lines start on
    // a line of their own.
    std::printf ("\n");
    const auto upload = reporter.medianOf ("BM_MorvinHistoryUpload");
    const auto passThrough = reporter.medianOf ("BM_PassThroughFrame");
    for (const auto* slices : { "600", "2000" })
    {
        const auto meshAlone = reporter.medianOf (std::string ("BM_MeshAlone/") + slices);
        for (const auto* plugin : { "Drumel", "Tesca", "Morvin" })
        {
            auto frame = reporter.medianOf (std::string ("BM_") + plugin + "Frame/" + slices);
            const bool morvin = std::string (plugin) == "Morvin";
            // Morvin's frame is compared without its history upload, which is reported below.
            if (morvin && frame && upload)
                *frame -= *upload;
            const auto name = juce::String (plugin).toLowerCase() + "_frame_" + slices + (morvin ? "_without_history_upload" : "");
            printRatio ((name + "_vs_mesh_alone").toRawUTF8(), frame, meshAlone, 1.15);
            if (std::string (slices) == "600")
                printRatio ((name + "_vs_pass_through").toRawUTF8(), frame, passThrough, 1.5);
        }
    }
    if (upload && passThrough)
        std::printf ("morvin history upload %.2f ms a frame (pass-through frame %.2f ms)\n", *upload, *passThrough);
    if (const auto newest = reporter.medianOf ("BM_MorvinNewestFrame"))
        std::printf ("morvin frame at 600 slices with every step from the newest frame %.2f ms (from sixteen frames %.2f ms)\n", *newest,
                     reporter.timeOf ("BM_MorvinFrame/600"));
    benchmark::Shutdown();
    return 0;
}
