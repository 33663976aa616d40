// The plugin runtime on a large show: parsing "slices.dat", rebuilding slice meshes and one
// steady frame, each against its bare baseline measured in the same run.

#include "io/BoundedValueTreeReader.h"
#include "ExchangeFiles.h"
#include "HeadlessGLContext.h"
#include "HostedPlugin.h"
#include "exchange/VantorData.h"
#include "render/VantorRenderer.h"
#include "ffglex/FFGLScopedBindings.h"

#include "MedianTimes.h"
#include "ProcessHome.h"

#include <benchmark/benchmark.h>
#include <mapbox/earcut.hpp>

#include <array>
#include <cstdio>
#include <map>

using namespace vantor;

namespace
{
constexpr int viewportWidth = 1920, viewportHeight = 1080;

/** n slices on a grid over the composition; every other one with a 12-point bezier mask. */
juce::ValueTree showSlices (int n)
{
    const int columns = 100, rows = (n + columns - 1) / columns;
    const float cellWidth = static_cast<float> (viewportWidth) / columns, cellHeight = static_cast<float> (viewportHeight) / static_cast<float> (rows);
    std::vector<juce::ValueTree> nodes;
    for (int i = 0; i < n; ++i)
    {
        const juce::Rectangle<float> cell (static_cast<float> (i % columns) * cellWidth, static_cast<float> (i / columns) * cellHeight, cellWidth, cellHeight);
        std::optional<juce::Path> mask;
        if (i % 2 == 1)
            mask = ExchangeFiles::bezierMask (cell.getCentre(), juce::jmin (cellWidth, cellHeight) * 0.45f, 12);
        nodes.push_back (ExchangeFiles::slice (1000 + i, ExchangeFiles::rectPath (cell), 0.0f, mask));
    }
    return ExchangeFiles::slices (nodes);
}

const juce::MemoryBlock& slicesFile()
{
    static const auto bytes = ExchangeFiles::toBytes (showSlices (5000));
    return bytes;
}

juce::Array<SliceRecord> parsedSlices (int n)
{
    VantorData::parseSlices (showSlices (n));
    return VantorData::getAllSlices();
}

void BM_ReadFromStream (benchmark::State& state)
{
    for (auto _ : state)
    {
        juce::MemoryInputStream stream (slicesFile(), false);
        benchmark::DoNotOptimize (juce::ValueTree::readFromStream (stream));
    }
}

void BM_ParseSlices (benchmark::State& state)
{
    for (auto _ : state)
        VantorData::parseSlices (BoundedValueTreeReader::read (slicesFile().getData(), slicesFile().getSize()));
}

void BM_BareEarcut (benchmark::State& state)
{
    using Ring = std::vector<std::array<float, 2>>;
    std::vector<std::vector<Ring>> polygons;
    for (const auto& slice : parsedSlices (static_cast<int> (state.range (0))))
    {
        Ring ring;
        for (const auto& point : VantorRenderer::flatten (slice.getOutline()))
            ring.push_back ({ point.x, point.y });
        polygons.push_back ({ ring });
    }
    for (auto _ : state)
        for (const auto& polygon : polygons)
            benchmark::DoNotOptimize (mapbox::earcut<std::uint32_t> (polygon));
}

void BM_Rebuild (benchmark::State& state)
{
    const auto slices = parsedSlices (static_cast<int> (state.range (0)));
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    for (auto _ : state)
        VantorRenderer::buildMesh (slices, 1, viewportWidth, viewportHeight, vertices, indices);
}

/** Frames through the headless host: a plugin library with its input at 1920 × 1080. */
struct FrameBench
{
    explicit FrameBench (const char* library) : plugin (library) {}

    void frame (HostedPlugin& instance)
    {
        instance.process (target, { input.description() }, false);
        glFinish();
    }

    HeadlessGLContext& gl { HeadlessGLContext::get() };
    PluginLibrary plugin;
    RenderTarget target { viewportWidth, viewportHeight };
    HostTexture input { viewportWidth, viewportHeight, 2048, 2048, Rgba { 90, 120, 200, 255 } };
};

void BM_PassThroughFrame (benchmark::State& state)
{
    FrameBench bench (VANTOR_PASS_THROUGH);
    HostedPlugin instance (bench.plugin, bench.target.viewport());
    for (auto _ : state)
        bench.frame (instance);
}

void BM_SteadyFrame5000Lit (benchmark::State& state)
{
    FrameBench bench (VANTOR_RUNTIME_PROBE);
    HostedPlugin instance (bench.plugin, bench.target.viewport());
    // The watchers read the 2 MB show right after the library loads; the frames that see it
    // rebuild the mesh, every later one is steady.
    for (const auto end = juce::Time::getMillisecondCounter() + 1500; juce::Time::getMillisecondCounter() < end;)
        bench.frame (instance);
    for (auto _ : state)
        bench.frame (instance);
}

/** The size of the steady frame's mesh, for the closing report. */
struct MeshSize
{
    size_t vertices = 0, triangles = 0;
} steadyMesh;

/** The steady frame's mesh drawn by the renderer alone, outside host and plugin, with the blending
    the plugins set: what the software renderer spends on these triangles whatever surrounds them.
    Printed for reference; it has no target of its own. */
void BM_RendererDrawAlone (benchmark::State& state)
{
    HeadlessGLContext::get();
    RenderTarget target { viewportWidth, viewportHeight };
    HostTexture input { viewportWidth, viewportHeight, 2048, 2048, Rgba { 90, 120, 200, 255 } };
    VantorRenderer renderer;
    if (! renderer.init (VantorRenderer::Form::effect))
        return state.SkipWithError ("the slice program did not compile");
    {
        const VantorRenderer::MeshBinding mesh (renderer);
        VantorRenderer::buildMesh (parsedSlices (5000), 1, viewportWidth, viewportHeight, renderer.vertices, renderer.indices);
        renderer.upload (renderer.vertices, { 2, 2 }, renderer.indices);
    }
    steadyMesh = { renderer.vertices.size() / 4, renderer.indices.size() / 3 };
    const std::vector<float> opacities (steadyMesh.vertices, 1.0f);

    for (auto _ : state)
    {
        target.bind();
        const VantorRenderer::MeshBinding mesh (renderer);
        glEnable (GL_BLEND);
        glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        renderer.draw (opacities, *input.description());
        glDisable (GL_BLEND);
        glBlendFunc (GL_ONE, GL_ZERO);
        glFinish();
    }
    renderer.release();
}

BENCHMARK (BM_ReadFromStream)->Unit (benchmark::kMillisecond)->Repetitions (5);
BENCHMARK (BM_ParseSlices)->Unit (benchmark::kMillisecond)->Repetitions (5);
BENCHMARK (BM_BareEarcut)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond)->Repetitions (5);
BENCHMARK (BM_Rebuild)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond)->Repetitions (5);
BENCHMARK (BM_PassThroughFrame)->Unit (benchmark::kMillisecond)->Repetitions (5)->UseRealTime();
BENCHMARK (BM_SteadyFrame5000Lit)->Unit (benchmark::kMillisecond)->Repetitions (5)->UseRealTime();
BENCHMARK (BM_RendererDrawAlone)->Unit (benchmark::kMillisecond)->Repetitions (5)->UseRealTime();

} // namespace

int main (int argc, char** argv)
{
    // The runtime probe reads its show from Documents/Vantor/preferences in a home of its own
    // (see ProcessHome): 5,000 slices, all lit in the one step of the one sequence.
    ProcessHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    std::vector<juce::int64> all;
    for (int i = 0; i < 5000; ++i)
        all.push_back (1000 + i);
    ExchangeFiles::writeBytes (slicesFile(), "slices");
    ExchangeFiles::write (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("All", 1, { all }) }), "sequences");

    MedianTimes reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();

    std::printf ("slices.dat: %.2f MB\n", static_cast<double> (slicesFile().getSize()) / 1.0e6);
    std::printf ("ratio parse_slices_5000_vs_read_from_stream %.2f <= 2.0\n",
                 reporter.timeOf ("BM_ParseSlices") / reporter.timeOf ("BM_ReadFromStream"));
    for (const auto* n : { "1000", "5000" })
        std::printf ("ratio rebuild_%s_vs_bare_earcut %.2f <= 1.5\n", n,
                     reporter.timeOf (std::string ("BM_Rebuild/") + n) / reporter.timeOf (std::string ("BM_BareEarcut/") + n));
    std::printf ("ratio steady_frame_5000_lit_vs_pass_through %.2f <= 1.5\n",
                 reporter.timeOf ("BM_SteadyFrame5000Lit") / reporter.timeOf ("BM_PassThroughFrame"));
    std::printf ("steady frame %.2f ms; the renderer's draw of its %zu vertices and %zu triangles alone %.2f ms; pass-through %.2f ms\n",
                 reporter.timeOf ("BM_SteadyFrame5000Lit"), steadyMesh.vertices, steadyMesh.triangles,
                 reporter.timeOf ("BM_RendererDrawAlone"), reporter.timeOf ("BM_PassThroughFrame"));
    return 0;
}
