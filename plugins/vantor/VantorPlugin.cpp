#include "VantorPlugin.h"

#include "CFFGLPluginInfo.h"
#include "render/FrameInputs.h"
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

constexpr int maxEchoes = 8;
constexpr size_t floatsPerVertex = 4;
} // namespace

VantorPlugin::VantorPlugin()
{
    watcherOf (ExchangeFile::views).stop();

    SetMinInputs (isMixer ? 2 : 1);
    SetMaxInputs (isMixer ? 2 : 1);

    if constexpr (isMixer)
    {
        opacity = ffglqs::Param::Create ("Opacity", 0.5f);
        AddParam (opacity);
    }
    else
    {
        scaling = ffglqs::ParamOption::Create ("Scaling", { { "Mask", 0.0f }, { "Fill", 1.0f }, { "Stretch", 2.0f } }, 1);
        AddParam (scaling);
    }
    sequence = ffglqs::ParamOption::Create ("Sequence", makeOptionList (OptionSource::sequences), 0);
    AddParam (sequence);
    step = ffglqs::Param::Create ("Step", 0.0f);
    AddParam (step);
    echoes = ffglqs::Param::Create ("Echoes", 0.0f);
    AddParam (echoes);
    sustain = ffglqs::Param::Create ("Sustain", 0.2f);
    AddParam (sustain);
    release = ffglqs::Param::Create ("Release", 0.8f);
    AddParam (release);

    offerSequencesTo (*this, sequenceParam);
}

VantorPlugin::~VantorPlugin() = default;

FFResult VantorPlugin::createInstance (CFFGLPlugin** instance)
{
    return ffglqs::CreateInstance<VantorPlugin> (instance);
}

FFResult VantorPlugin::InitGL (const FFGLViewportStruct* viewport)
{
    if (viewport == nullptr)
        return FF_FAIL;

    if (! initBuild (isMixer ? Form::mixer : Form::effect, *viewport))
    {
        DeInitGL();
        return FF_FAIL;
    }
    currentViewport = *viewport;
    return FF_SUCCESS;
}

FFResult VantorPlugin::DeInitGL()
{
    VantorRenderer::release();
    return FF_SUCCESS;
}

FFResult VantorPlugin::Resize (const FFGLViewportStruct* viewport)
{
    if (viewport == nullptr)
        return FF_FAIL;

    currentViewport = *viewport;
    if (! resizeBuild (isMixer ? Form::mixer : Form::effect, *viewport))
        return FF_FAIL;

    const MeshBinding binding (*this);
    rebuild();
    return FF_SUCCESS;
}

void VantorPlugin::rebuild()
{
    slices = getSequenceSlices (selectedSequence());

    const int scalingClass = isMixer ? 3 : scalingClassOf (scalingValue());
    buildMesh (slices, scalingClass, static_cast<int> (currentViewport.width), static_cast<int> (currentViewport.height),
               vertices, indices);
    sliceOpacities.setSlices (slices);

    // Every vertex needs its opacity: a mesh that disagreed with the slices' point counts would
    // make the draw read past the opacity buffer, so it is not drawn at all.
    if (vertices.size() != sliceOpacities.getNumVertices() * floatsPerVertex)
    {
        jassertfalse;
        vertices.clear();
        indices.clear();
    }
    upload (vertices, { 2, 2 }, indices);
}

int VantorPlugin::currentStepIndex (int stepCount, float stepValue)
{
    if (stepCount <= 0)
        return 0;
    const auto index = std::floor (static_cast<double> (stepCount) * stepValue);
    return static_cast<int> (juce::jlimit (0.0, static_cast<double> (stepCount - 1), index));
}

int VantorPlugin::echoCount (int stepCount, float echoesValue)
{
    const auto count = std::floor (static_cast<double> (echoesValue) * 0.5 * stepCount);
    return static_cast<int> (juce::jlimit (0.0, static_cast<double> (maxEchoes), count));
}

float VantorPlugin::fadeOf (int stepCount, float stepValue, float sustainValue, float releaseValue)
{
    const double h = stepValue == 1.0f ? 1.0 : [&]
    {
        const double position = static_cast<double> (stepCount) * stepValue;
        return position - std::floor (position);
    }();
    const double span = (1.0 - sustainValue) - (1.0 - releaseValue);
    // Equal sustain and release make the fade a hard cut at that point rather than 0 / 0.
    const double u = span == 0.0 ? (h < sustainValue ? 0.0 : 1.0) : (h - sustainValue) / span;
    return static_cast<float> (1.0 - juce::jlimit (0.0, 1.0, u));
}

int VantorPlugin::selectedSequence() const
{
    return static_cast<int> (sequence->GetValue());
}

float VantorPlugin::scalingValue() const
{
    return isMixer ? 0.0f : scaling->GetValue();
}

bool VantorPlugin::inputsPresent (const ProcessOpenGLStruct* inputs) const
{
    return hasInputs (inputs, isMixer ? 2 : 1);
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
    std::optional<MeshBinding> binding (std::in_place, *this);
    if (update (sequence->GetValue(), scalingValue(), 0.0f))
        rebuild();

    snapshot.refresh (selectedSequence());
    const int n = snapshot.getNumSteps();
    const float fade = fadeOf (n, step->GetValue(), sustain->GetValue(), release->GetValue());
    const int current = currentStepIndex (n, step->GetValue());
    const int direction = sustain->GetValue() > release->GetValue() ? -1 : 1;
    const auto& opacities = sliceOpacities.compute (snapshot.getSteps(), current, fade, echoCount (n, echoes->GetValue()), direction);

    glEnable (GL_BLEND);
    glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if constexpr (isMixer)
    {
        drawMask (opacities, *inputs.inputTextures[0]);
        binding.reset();
        drawBlend (*inputs.inputTextures[0], *inputs.inputTextures[1], opacity->GetValue());
    }
    else
    {
        if (n > 0)
            draw (opacities, *inputs.inputTextures[0]);
        binding.reset();
    }
    glDisable (GL_BLEND);
    glBlendFunc (GL_ONE, GL_ZERO);
}

char* VantorPlugin::GetParameterDisplay (unsigned int index)
{
    if (index == stepParam || index == echoesParam)
    {
        const int n = getStepCount (selectedSequence());
        const auto text = index == stepParam ? "Step " + juce::String (currentStepIndex (n, step->GetValue()) + 1)
                                             : juce::String (echoCount (n, echoes->GetValue()));
        return SetDisplayText (text.toRawUTF8());
    }
    return ffglqs::Plugin::GetParameterDisplay (index);
}
} // namespace vantor
