/*
 * Runs the random slice flasher. The view's mesh and each slice's index run are rebuilt when the
 * view or scaling changes. Each frame, updateRandom advances the pick clock, makes picks in the
 * history and sets the fade. computeOpacities turns the picks into opacities per vertex, and only
 * the runs of lit slices are drawn over the input. GetParameterDisplay shows the largest pick size
 * and the echo count in place of the raw values.
 */
#include "PelgroPlugin.h"

#include "CFFGLPluginInfo.h"
#include "ffglqs/PluginInstance.h"
#include "render/FrameInputs.h"

#include <cmath>

namespace vantor
{
namespace
{
CFFGLPluginInfo registration (PelgroPlugin::createInstance, "KQ08", "Pelgro", 2, 1, 3, 1, FF_EFFECT, "Flash harder and harder",
                              "Made by the Vantor team");

constexpr int maxEchoes = 7;

/** The library's random numbers: one state for every instance, started at 1. Only the host's
    GL thread draws from it. */
PatternRandom& libraryRandom()
{
    // Being function-local, it is built on first use.
    static PatternRandom random;
    return random;
}
} // namespace

PelgroPlugin::PelgroPlugin()
{
    scaling = ffglqs::ParamOption::Create ("Scaling", { { "Mask", 0.0f }, { "Fill", 1.0f }, { "Stretch", 2.0f } }, 1);
    speed = ffglqs::Param::Create ("Speed", 0.25f);
    maxSlices = ffglqs::Param::Create ("Max Slices", 0.25f);
    echoes = ffglqs::Param::Create ("Echoes", 0.0f);
    sustain = ffglqs::Param::Create ("Sustain", 0.2f);
    release = ffglqs::Param::Create ("Release", 0.8f);
    AddParam (scaling);
    // The view parameter is added between scaling and speed, which puts it at index 1, as
    // viewParam expects.
    addViewParam();
    for (const std::shared_ptr<ffglqs::Param>& param :
         std::initializer_list<std::shared_ptr<ffglqs::Param>> { speed, maxSlices, echoes, sustain, release })
        AddParam (param);
}

PelgroPlugin::~PelgroPlugin() = default;

FFResult PelgroPlugin::createInstance (CFFGLPlugin** instance)
{
    return ffglqs::CreateInstance<PelgroPlugin> (instance);
}

bool PelgroPlugin::initRenderer()
{
    return init (Form::effect);
}

void PelgroPlugin::rebuild()
{
    viewSlices = getViewSlices (selectedView());
    // Each vertex carries two floats of position and two of content, as the upload layout below
    // states.
    buildMesh (viewSlices, scalingClassOf (scaling->GetValue()), static_cast<int> (currentViewport.width),
               static_cast<int> (currentViewport.height), vertices, indices);
    upload (vertices, { 2, 2 }, indices);

    // The mesh holds each slice's triangles together, in slice order, over its own vertices.
    sliceRuns.clear();
    size_t index = 0;
    std::uint32_t vertexEnd = 0;
    for (const auto& slice : viewSlices)
    {
        // A running total of the vertices up to this slice's end; negative point counts add none.
        vertexEnd += static_cast<std::uint32_t> (juce::jmax (0, slice.pointCount));
        const auto first = index;
        while (index < indices.size() && indices[index] < vertexEnd)
            index += 3;
        // Every slice gets a run, even an empty one, so sliceRuns stays aligned with viewSlices by
        // position.
        sliceRuns.emplace_back (static_cast<GLsizei> (first), static_cast<GLsizei> (index - first));
    }
}

void PelgroPlugin::collectLitRuns()
{
    litRuns.clear();
    size_t vertex = 0;
    for (int i = 0; i < viewSlices.size() && static_cast<size_t> (i) < sliceRuns.size(); ++i)
    {
        // A slice counts as lit when its first vertex has an opacity above 0, since
        // computeOpacities gives all of a slice's vertices one value; an empty opacity list lights
        // nothing.
        const bool lit = vertex < opacities.size() && opacities[vertex] > 0.0f;
        // The vertex counter moves on before any skip, so later slices still find their first
        // vertex.
        vertex += static_cast<size_t> (juce::jmax (0, viewSlices.getReference (i).pointCount));
        if (! lit || sliceRuns[static_cast<size_t> (i)].second == 0)
            continue;
        const auto& run = sliceRuns[static_cast<size_t> (i)];
        // Lit neighbours merge into one run: (0, 6) and (6, 12) become (0, 18).
        if (! litRuns.empty() && litRuns.back().first + litRuns.back().second == run.first)
            litRuns.back().second += run.second;
        else
            litRuns.push_back (run);
    }
}

float PelgroPlugin::fadeOf (double phase, float sustainValue, float releaseValue)
{
    // With sustain and release both 0.5, a phase of 0.4 gives 1 and a phase of 0.5 gives 0.
    if (sustainValue == releaseValue)
        return phase < sustainValue ? 1.0f : 0.0f;
    // With sustain 0.2 and release 0.8, phase 0.5 gives u 0.5 and a fade of 0.5, and phase 0.9
    // clamps u to 1 for a fade of 0; with release below sustain the fade rises with the phase.
    const double u = (phase - sustainValue) / (static_cast<double> (releaseValue) - sustainValue);
    return static_cast<float> (1.0 - juce::jlimit (0.0, 1.0, u));
}

int PelgroPlugin::depthOf (float echoesValue)
{
    // Echoes 0 shows only the newest pick, 0.5 gives 1 + trunc(3.5) = 4, and 1 gives 8.
    return 1 + static_cast<int> (std::trunc (maxEchoes * static_cast<double> (echoesValue)));
}

void PelgroPlugin::updateRandom()
{
    // The fade is frozen as well, so the current look holds.
    if (speed->GetValue() == 0.0f)
        return;

    const double before = phaseTotal;
    // Speed 0.25 over a 0.1 s frame adds 0.25 × 30 × 0.1 = 0.75 to the clock.
    phaseTotal += static_cast<double> (speed->GetValue()) * picksPerSecond * deltaTime;
    const double phase = phaseTotal - std::floor (phaseTotal);
    // One pick is made per whole number crossed: moving from 2.9 to 4.2 makes two picks and leaves
    // a phase of 0.2 for the fade; a clock moving downward makes none.
    for (auto wraps = std::floor (phaseTotal) - std::floor (before); wraps > 0.0; wraps -= 1.0)
        pickHistory.pick (viewSlices, maxSlices->GetValue(), libraryRandom());
    fadeLevel = fadeOf (phase, sustain->GetValue(), release->GetValue());
}

FFResult PelgroPlugin::ProcessOpenGL (ProcessOpenGLStruct* inputs)
{
    if (! hasInputs (inputs, 1))
        return FF_FAIL;

    UpdateTime();
    {
        const MeshBinding binding (*this);
        if (update (0.0f, scaling->GetValue(), view->GetValue()))
            rebuild();
        updateRandom();

        glEnable (GL_BLEND);
        glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Opacities come after updateRandom, so this frame's new picks and fade show at once.
        pickHistory.computeOpacities (viewSlices, depthOf (echoes->GetValue()), fadeLevel, sustain->GetValue(), release->GetValue(),
                                      opacities);
        // Only lit slices are drawn: a slice at opacity 0 would leave its pixels as they are.
        collectLitRuns();
        // draw gets an opacity for every vertex but only the index runs of lit slices.
        draw (opacities, *inputs->inputTextures[0], litRuns);
    }
    // Blending is reset after the mesh binding ends, leaving the default factors for the host.
    glBlendFunc (GL_ONE, GL_ZERO);
    glDisable (GL_BLEND);
    return FF_SUCCESS;
}

char* PelgroPlugin::GetParameterDisplay (unsigned int index)
{
    if (index == maxSlicesParam)
    {
        // Shown as at least 1, because a pick always holds a slice even when largestPick gives 0.
        const int largest = juce::jmax (1, PickHistory::largestPick (maxSlices->GetValue(), viewSlices.size()));
        return SetDisplayText (juce::String (largest).toRawUTF8());
    }
    if (index == echoesParam)
        return SetDisplayText (juce::String (depthOf (echoes->GetValue()) - 1).toRawUTF8());
    return ffglqs::Plugin::GetParameterDisplay (index);
}
} // namespace vantor
