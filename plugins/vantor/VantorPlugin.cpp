/*
 * Registers the plugin as a mixer or an effect by the build flag and drives each frame. A changed
 * selection or scaling rebuilds the slice list and the mesh; the steps snapshot is refreshed every
 * frame, and the step index, fade, echo count and echo direction worked out from it feed
 * SliceOpacities, whose per-vertex values are then drawn. The static helpers hold the parameter
 * arithmetic, so the parameter display shows the same numbers the frame uses.
 */
#include "VantorPlugin.h"

#include "CFFGLPluginInfo.h"
#include "ffglqs/PluginInstance.h"

#include <cmath>
#include <optional>

namespace vantor
{
namespace
{
const char* const description = "Work smarter, not harder";
const char* const about = "Made by the Vantor team";

#if VANTOR_MIXER_BUILD
CFFGLPluginInfo registration (VantorPlugin::createInstance, "KQ31", "Vantor", 2, 1, 4, 0, FF_MIXER, description, about);
#else
CFFGLPluginInfo registration (VantorPlugin::createInstance, "KQ01", "Vantor", 2, 1, 4, 0, FF_EFFECT, description, about);
#endif

// Caps the echo count whatever the step count: with 40 steps and Echoes at 1, floor (1 · 0.5 · 40)
// = 20 becomes 8.
constexpr int maxEchoes = 8;
} // namespace

// The order of AddParam fixes the parameter indices: stepParam and echoesParam count on Step and
// Echoes coming third and fourth, after the base class's own.
VantorPlugin::VantorPlugin()
    : SequenceMeshPlugin (isMixer ? Form::mixer : Form::effect)
{
    step = ffglqs::Param::Create ("Step", 0.0f);
    AddParam (step);
    echoes = ffglqs::Param::Create ("Echoes", 0.0f);
    AddParam (echoes);
    sustain = ffglqs::Param::Create ("Sustain", 0.2f);
    AddParam (sustain);
    release = ffglqs::Param::Create ("Release", 0.8f);
    AddParam (release);
}

VantorPlugin::~VantorPlugin() = default;

FFResult VantorPlugin::createInstance (CFFGLPlugin** instance)
{
    return ffglqs::CreateInstance<VantorPlugin> (instance);
}

void VantorPlugin::rebuild()
{
    // The list is kept so that setSlices and the mesh upload read the same slices in the same
    // order, which ties each slice's opacities to its vertices.
    slices = getSequenceSlices (selectedSequence());

    // Must come before the upload, which takes its vertex count from the opacities just sized
    // here.
    sliceOpacities.setSlices (slices);
    uploadMeshOf (slices, sliceOpacities.getNumVertices());
}

int VantorPlugin::currentStepIndex (int stepCount, float stepValue)
{
    if (stepCount <= 0)
        return 0;
    // With 4 steps and Step 0.6, floor (2.4) = 2; at Step 1, floor (4) = 4 is held to the last
    // index, 3.
    const auto index = std::floor (static_cast<double> (stepCount) * stepValue);
    return static_cast<int> (juce::jlimit (0.0, static_cast<double> (stepCount - 1), index));
}

int VantorPlugin::echoCount (int stepCount, float echoesValue)
{
    // With 5 steps and Echoes 0.5, floor (0.5 · 0.5 · 5) = floor (1.25) = 1 echo step.
    const auto count = std::floor (static_cast<double> (echoesValue) * 0.5 * stepCount);
    return static_cast<int> (juce::jlimit (0.0, static_cast<double> (maxEchoes), count));
}

float VantorPlugin::fadeOf (int stepCount, float stepValue, float sustainValue, float releaseValue)
{
    // Step exactly 1 counts as the end of the last step (h = 1) instead of the fraction 0 of n ·
    // 1, which would restart its fade.
    const double h = stepValue == 1.0f ? 1.0 : [&]
    {
        const double position = static_cast<double> (stepCount) * stepValue;
        return position - std::floor (position);
    }();
    // span is Release minus Sustain. With Sustain 0.2, Release 0.8, 4 steps and Step 0.6: h = 0.4,
    // span = 0.6, u = (0.4 - 0.2) / 0.6 ≈ 0.33, fade ≈ 0.67; with Sustain above Release the span
    // is negative and the fade rises over the step.
    const double span = (1.0 - sustainValue) - (1.0 - releaseValue);
    // Equal sustain and release make the fade a hard cut at that point rather than 0 / 0.
    const double u = span == 0.0 ? (h < sustainValue ? 0.0 : 1.0) : (h - sustainValue) / span;
    return static_cast<float> (1.0 - juce::jlimit (0.0, 1.0, u));
}

FFResult VantorPlugin::ProcessOpenGL (ProcessOpenGLStruct* inputs)
{
    if (! inputsPresent (inputs))
        return FF_FAIL;

    drawFrame (*inputs);
    return FF_SUCCESS;
}

void VantorPlugin::drawFrame (const ProcessOpenGLStruct& inputs)
{
    // The binding is taken before the update so that a rebuild writes into the bound buffers; it
    // sits in an optional because drawLitSlices receives it.
    std::optional<MeshBinding> binding (std::in_place, *this);
    if (update (sequence->GetValue(), scalingValue(), 0.0f))
        rebuild();

    // Refreshed every frame, not only after a rebuild: the steps can change while the slice list
    // stays the same.
    snapshot.refresh (selectedSequence());
    const int n = snapshot.getNumSteps();
    const float fade = fadeOf (n, step->GetValue(), sustain->GetValue(), release->GetValue());
    const int current = currentStepIndex (n, step->GetValue());
    // When the fade rises (Sustain above Release) the echoes light the steps before the current
    // one, otherwise those after it.
    const int direction = sustain->GetValue() > release->GetValue() ? -1 : 1;
    // Index, fade, echo count and steps all come from the one snapshot, so they agree on n within
    // the frame.
    const auto& opacities = sliceOpacities.compute (snapshot.getSteps(), current, fade, echoCount (n, echoes->GetValue()), direction);

    drawLitSlices (opacities, inputs, binding);
}

char* VantorPlugin::GetParameterDisplay (unsigned int index)
{
    if (index == stepParam || index == echoesParam)
    {
        // The display reads the step count itself and runs it through the same helpers as the
        // frame; the step number shown is 1-based.
        const int n = getStepCount (selectedSequence());
        const auto text = index == stepParam ? "Step " + juce::String (currentStepIndex (n, step->GetValue()) + 1)
                                             : juce::String (echoCount (n, echoes->GetValue()));
        return SetDisplayText (text.toRawUTF8());
    }
    return ffglqs::Plugin::GetParameterDisplay (index);
}
} // namespace vantor
