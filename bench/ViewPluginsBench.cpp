// One frame of each view plugin (FxKelsin, FxFasko, FxPelgro, FxSorvik) at 1920 × 1080 with a
// view of 600 and of 2,000 slices, against the same slice mesh drawn alone by the runtime's
// renderer through its effect program with the plugins' blending (the renderer's mesh of those
// slices; for the outline plugin its strip mesh) and against the pass-through frame of the same
// input, all in one run, measured the same way: no clear by the host, glFinish after each frame.
//
// The slices tile the composition (30 × 20 and 50 × 40 cells, 1 pixel apart), so the plugins that
// fill slices shade nearly every pixel: the pass-through comparison is their worst case.

#include "ExchangeFiles.h"
#include "HeadlessGLContext.h"
#include "HostedPlugin.h"
#include "MedianTimes.h"
#include "ProcessHome.h"
#include "StripMesh.h"
#include "TemporaryHome.h"
#include "render/VantorRenderer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace vantor;

namespace
{
constexpr unsigned int width = 1920, height = 1080;
constexpr int sliceCounts[] = { 600, 2000 };

struct Grid
{
    int columns, rows;
    juce::int64 firstUid;
};

Grid gridFor (int count)
{
    return count == 600 ? Grid { 30, 20, 1000 } : Grid { 50, 40, 10000 };
}

juce::Rectangle<float> cellOf (const Grid& grid, int index)
{
    const float cellWidth = static_cast<float> (width) / static_cast<float> (grid.columns);
    const float cellHeight = static_cast<float> (height) / static_cast<float> (grid.rows);
    return juce::Rectangle<float> (static_cast<float> (index % grid.columns) * cellWidth, static_cast<float> (index / grid.columns) * cellHeight,
                                   cellWidth, cellHeight)
        .reduced (0.5f);
}

/** Both grids of slices, and the views "600" (index 0) and "2000" (index 1). */
void writeScene()
{
    std::vector<juce::ValueTree> slices, views;
    for (const int count : sliceCounts)
    {
        const auto grid = gridFor (count);
        std::vector<juce::int64> ids;
        for (int i = 0; i < count; ++i)
        {
            slices.push_back (ExchangeFiles::slice (grid.firstUid + i, ExchangeFiles::rectPath (cellOf (grid, i))));
            ids.push_back (grid.firstUid + i);
        }
        views.push_back (ExchangeFiles::view (juce::String (count), juce::String (count), ids));
    }
    ExchangeFiles::write (ExchangeFiles::slices (slices), "slices");
    ExchangeFiles::write (ExchangeFiles::views (views), "views");
}

/** The records the plugins read for a grid, made here for the meshes drawn alone. */
juce::Array<SliceRecord> recordsOf (int count)
{
    const auto grid = gridFor (count);
    juce::Array<SliceRecord> records;
    for (int i = 0; i < count; ++i)
    {
        SliceRecord slice;
        slice.uid = grid.firstUid + i;
        slice.rect = ExchangeFiles::rectPath (cellOf (grid, i));
        slice.pointCount = static_cast<int> (VantorRenderer::flatten (slice.rect).size());
        records.add (slice);
    }
    return records;
}

/** A mesh drawn by the renderer alone, outside host and plugin, every vertex at opacity 1. */
struct MeshAlone
{
    enum class Kind
    {
        slices,
        filledSlices,
        strips
    };

    MeshAlone (Kind meshKind, int count)
        : kind (meshKind)
    {
        if (! renderer.init (VantorRenderer::Form::effect))
            return;
        const VantorRenderer::MeshBinding binding (renderer);
        if (kind != Kind::strips)
        {
            // Content across each slice's rect stretched (the tiler and the sampler) or fitted
            // (the flasher's default "Fill").
            VantorRenderer::buildMesh (recordsOf (count), kind == Kind::slices ? 2 : 1, width, height, renderer.vertices, renderer.indices);
            renderer.upload (renderer.vertices, { 2, 2 }, renderer.indices);
            opacities.assign (renderer.vertices.size() / 4, 1.0f);
        }
        else
        {
            // Positions and arc coordinates read as the renderer's position and content.
            StripMesh::build (recordsOf (count), 10.0f, 1, width, height, renderer.vertices, renderer.indices);
            renderer.upload (renderer.vertices, { 2, 2, 1, 1, 1, 1 }, renderer.indices);
            opacities.assign (renderer.vertices.size() / StripMesh::floatsPerVertex, 1.0f);
        }
    }

    ~MeshAlone() { renderer.release(); }

    void draw (const FFGLTextureStruct& input)
    {
        const VantorRenderer::MeshBinding binding (renderer);
        glEnable (GL_BLEND);
        glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        renderer.draw (opacities, input);
        glDisable (GL_BLEND);
        glBlendFunc (GL_ONE, GL_ZERO);
    }

    Kind kind;
    VantorRenderer renderer;
    std::vector<float> opacities;
};

/** The host, the input, the libraries and one instance of each plugin per view, made once. */
struct Stage
{
    struct Hosted
    {
        std::string name;
        std::unique_ptr<HostedPlugin> instances[2];
        bool takesInput = true;
    };

    Stage()
    {
        const std::pair<const char*, const char*> plugins[] = {
            { "kelsin", VANTOR_PLUGIN_FXKELSIN }, { "fasko", VANTOR_PLUGIN_FXFASKO },
            { "pelgro", VANTOR_PLUGIN_FXPELGRO }, { "sorvik", VANTOR_PLUGIN_FXSORVIK } };
        for (const auto& [name, path] : plugins)
        {
            libraries.push_back (std::make_unique<PluginLibrary> (path));
            Hosted hosted;
            hosted.name = name;
            hosted.takesInput = hosted.name != "kelsin";
            for (int view = 0; view < 2; ++view)
            {
                hosted.instances[view] = std::make_unique<HostedPlugin> (*libraries.back(), target.viewport());
                setUp (hosted.name, *hosted.instances[view], view);
            }
            hosted_.push_back (std::move (hosted));
        }

        // The watchers read the files right after the libraries load; the frames that see them
        // rebuild, every later frame is steady.
        for (const auto end = juce::Time::getMillisecondCounter() + 2500; juce::Time::getMillisecondCounter() < end;)
            for (auto& hosted : hosted_)
                for (auto& instance : hosted.instances)
                    frame (*instance, hosted.takesInput);
    }

    static void setUp (const std::string& name, HostedPlugin& instance, int view)
    {
        if (name == "kelsin")
        {
            instance.setParameter (0, static_cast<float> (view));
            return;
        }
        const unsigned int viewParam = name == "pelgro" ? 1 : 0;
        instance.setParameter (viewParam, static_cast<float> (view));
        if (name == "pelgro")
        {
            instance.setParameter (2, 1.0f); // 30 picks a second
            instance.setParameter (3, 1.0f); // up to 7 slices a pick
            instance.setParameter (4, 1.0f); // the 8 newest picks lit
        }
    }

    void frame (HostedPlugin& instance, bool takesInput)
    {
        std::vector<FFGLTextureStruct*> inputs;
        if (takesInput)
            inputs.push_back (input.description());
        instance.process (target, inputs, false);
        glFinish();
    }

    TemporaryHome home;
    const bool sceneWritten = (writeScene(), true); // before the plugins start their watchers
    HeadlessGLContext& gl { HeadlessGLContext::get() };
    RenderTarget target { width, height };
    HostTexture input { width, height, 2048, 2048, Rgba { 200, 160, 120, 255 } };
    PluginLibrary passThroughLibrary { VANTOR_PASS_THROUGH };
    HostedPlugin passThrough { passThroughLibrary, target.viewport() };
    std::vector<std::unique_ptr<PluginLibrary>> libraries;
    std::vector<Hosted> hosted_;
};

Stage& stage()
{
    static Stage instance;
    return instance;
}

int viewOf (int count)
{
    return count == 600 ? 0 : 1;
}

void BM_PassThroughFrame (benchmark::State& state)
{
    auto& s = stage();
    for (auto _ : state)
        s.frame (s.passThrough, true);
}

void BM_PluginFrame (benchmark::State& state, size_t plugin)
{
    auto& s = stage();
    auto& hosted = s.hosted_[plugin];
    auto& instance = *hosted.instances[viewOf (static_cast<int> (state.range (0)))];
    for (auto _ : state)
        s.frame (instance, hosted.takesInput);
}

void BM_MeshAlone (benchmark::State& state, MeshAlone::Kind kind)
{
    auto& s = stage();
    MeshAlone mesh (kind, static_cast<int> (state.range (0)));
    for (auto _ : state)
    {
        s.target.bind();
        mesh.draw (*s.input.description());
        glFinish();
    }
}

const char* const pluginNames[] = { "kelsin", "fasko", "pelgro", "sorvik" };

void registerBenchmarks()
{
    // Real time: the GL driver renders on threads of its own. The repetitions run interleaved (see
    // main), so disturbances from other work on the machine fall on all alike.
    const auto configure = [] (benchmark::internal::Benchmark* b)
    { b->Arg (600)->Arg (2000)->UseRealTime()->Repetitions (5)->Unit (benchmark::kMillisecond); };
    benchmark::RegisterBenchmark ("BM_PassThroughFrame", BM_PassThroughFrame)->UseRealTime()->Repetitions (5)->Unit (benchmark::kMillisecond);
    for (size_t i = 0; i < std::size (pluginNames); ++i)
        configure (benchmark::RegisterBenchmark ((std::string ("BM_Frame_") + pluginNames[i]).c_str(), BM_PluginFrame, i));
    configure (benchmark::RegisterBenchmark ("BM_MeshAlone_slices", BM_MeshAlone, MeshAlone::Kind::slices));
    configure (benchmark::RegisterBenchmark ("BM_MeshAlone_filledSlices", BM_MeshAlone, MeshAlone::Kind::filledSlices));
    configure (benchmark::RegisterBenchmark ("BM_MeshAlone_strips", BM_MeshAlone, MeshAlone::Kind::strips));
}

void printRatio (const MedianTimes& reporter, const std::string& name, const std::string& measured, const std::string& baseline,
                 double target)
{
    vantor::printRatio (name, reporter.medianOf (measured), reporter.medianOf (baseline), target);
}
} // namespace

int main (int argc, char** argv)
{
    // A home of its own (see ProcessHome), so nothing the benchmark starts reaches the account's.
    ProcessHome home;
    initialiseInterleaved (argc, argv);
    registerBenchmarks();
    MedianTimes reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    for (const auto* plugin : pluginNames)
    {
        const std::string name (plugin);
        const double meshTarget = name == "fasko" ? 3.0 : 1.15; // the tiler hashes every pixel
        const std::string mesh = name == "kelsin" ? "BM_MeshAlone_strips" : name == "pelgro" ? "BM_MeshAlone_filledSlices" : "BM_MeshAlone_slices";
        for (const int count : sliceCounts)
        {
            const auto n = std::to_string (count);
            printRatio (reporter, name + "_frame_" + n + "_slices_vs_mesh_alone", "BM_Frame_" + name + "/" + n, mesh + "/" + n, meshTarget);
        }
        printRatio (reporter, name + "_frame_600_slices_vs_pass_through", "BM_Frame_" + name + "/600", "BM_PassThroughFrame", 1.5);
    }
    benchmark::Shutdown();
    return 0;
}
