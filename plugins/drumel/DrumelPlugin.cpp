/*
 * Lights the slices of a sequence step by step on cue. Each frame ProcessOpenGL updates the clock,
 * rebuilds the slice list and mesh when update reports a change, and takes one snapshot of the
 * steps. updateStep then moves the cursor from the Next, Blast and Previous parameters, and each
 * move lights the new step's slices in levels through lightSlices. SliceLevels turns those levels
 * into the per-vertex opacities that are drawn. resetFlag, set by Connect, holds the first frame
 * dark and zeroes the blast time.
 */
#include "DrumelPlugin.h"

#include "CFFGLPluginInfo.h"
#include "ffglqs/PluginInstance.h"

#include <cmath>
#include <optional>

namespace vantor
{
namespace
{
const char* const description = "Bump harder and harder";
const char* const about = "Made by the Vantor team";

#if DRUMEL_MIXER_BUILD
CFFGLPluginInfo registration (DrumelPlugin::createInstance, "KQ32", "Drumel", 2, 1, 3, 1, FF_MIXER, description, about);
#else
CFFGLPluginInfo registration (DrumelPlugin::createInstance, "KQ10", "Drumel", 2, 1, 3, 1, FF_EFFECT, description, about);
#endif

// Turns "Fade Speed" into level lost per second: the default 0.25 gives 1.25, so a fully lit slice
// falls to 0 in 0.8 s.
constexpr float fadeSpeedScale = 5.0f;
constexpr float slowestBlastStep = 0.25f, fastestBlastStep = 0.001f;
} // namespace

DrumelPlugin::DrumelPlugin()
    : SequenceMeshPlugin (isMixer ? Form::mixer : Form::effect),
      lightSlices ([this] (const juce::Array<juce::int64>& uids) { levels.light (uids); })
{
    fadeSpeed = ffglqs::Param::Create ("Fade Speed", 0.25f);
    AddParam (fadeSpeed);
    previous = ffglqs::ParamTrigger::Create ("Previous");
    AddParam (previous);
    next = ffglqs::ParamTrigger::Create ("Next");
    AddParam (next);
    blastButton = ffglqs::ParamEvent::Create ("Blast");
    AddParam (blastButton);
    blastSpeed = ffglqs::Param::Create ("Blast Speed", 0.33f);
    AddParam (blastSpeed);
    sustain = ffglqs::Param::Create ("Sustain", 0.2f);
    AddParam (sustain);
    release = ffglqs::Param::Create ("Release", 0.8f);
    AddParam (release);
    autoReset = ffglqs::ParamBool::Create ("Auto Reset", true);
    AddParam (autoReset);
    resetDelay = ffglqs::ParamRange::Create ("Reset Delay", 1.5f, { 0.0f, 4.0f });
    AddParam (resetDelay);
}

DrumelPlugin::~DrumelPlugin() = default;

FFResult DrumelPlugin::createInstance (CFFGLPlugin** instance)
{
    return ffglqs::CreateInstance<DrumelPlugin> (instance);
}

FFResult DrumelPlugin::Connect()
{
    resetFlag = true;
    return FF_SUCCESS;
}

FFResult DrumelPlugin::Disconnect()
{
    levels.darken();
    return FF_SUCCESS;
}

void DrumelPlugin::rebuild()
{
    const auto slices = getSequenceSlices (selectedSequence());
    levels.setSlices (slices);
    uploadMeshOf (slices, levels.getNumVertices());
}

float DrumelPlugin::blastInterval (float speed)
{
    return (1.0f - speed) * slowestBlastStep + fastestBlastStep;
}

void DrumelPlugin::advance (long long count)
{
    cursor.advance (count, snapshot.getSteps(), lightSlices);
}

void DrumelPlugin::blast()
{
    float accumulated = 0.0f;
    if (! blastActive)
    {
        advance (1);
        blastActive = true;
    }
    else
    {
        accumulated = blastTime;
    }
    // The first held frame steps once straight away and counts from this frame's time; later
    // frames add deltaTime to the leftover in blastTime. On a reset frame the count starts at 0.
    blastTime = resetFlag ? 0.0f : accumulated + deltaTime;

    const float interval = blastInterval (blastSpeed->GetValue());
    const auto due = StepCursor::stepsDue (blastTime, interval);
    advance (due);
    // Keeps only time not yet spent on steps: at Blast Speed 0.33 the interval is 0.1685 s, so 0.4
    // s with 2 steps due leaves 0.063 s for the next frame.
    blastTime -= static_cast<float> (due) * interval;
    idleTime = 0.0f;
}

void DrumelPlugin::updateStep()
{
    // Next, Blast and Previous are handled in this order, so one frame can combine them. Each of
    // them zeroes the idle time that Auto Reset measures.
    if (next->GetValue() == 1.0f)
    {
        advance (1);
        idleTime = 0.0f;
    }

    if (blastButton->GetValue() == 1.0f)
        blast();
    else
        blastActive = false;

    if (previous->GetValue() == 1.0f)
    {
        cursor.retreat (snapshot.getSteps(), lightSlices);
        idleTime = 0.0f;
    }

    // "Reset Delay" is shown only while "Auto Reset" is on.
    SetParamVisibility (resetDelayParam, autoReset->GetValue() != 0.0f, true);

    idleTime += deltaTime;
    if (autoReset->GetValue() == 1.0f && idleTime > resetDelay->GetValue())
    {
        cursor.reset();
        idleTime = 0.0f;
    }
}

FFResult DrumelPlugin::ProcessOpenGL (ProcessOpenGLStruct* inputs)
{
    if (! inputsPresent (inputs))
        return FF_FAIL;

    UpdateTime();
    std::optional<MeshBinding> binding (std::in_place, *this);
    if (update (sequence->GetValue(), scalingValue(), 0.0f))
        rebuild();
    snapshot.refresh (selectedSequence());

    updateStep();
    const SliceLevels::Envelope envelope { sustain->GetValue(), release->GetValue(), fadeSpeed->GetValue() * fadeSpeedScale, deltaTime };
    // With resetFlag set, every vertex shows 0 and no level falls. The flag is cleared only after
    // updateStep has used it to zero the blast time.
    const auto& opacities = levels.frame (envelope, resetFlag);
    resetFlag = false;

    drawLitSlices (opacities, *inputs, binding);
    // Clears the triggers, so a single press of Next or Previous steps only once.
    ResetTriggers();
    return FF_SUCCESS;
}
} // namespace vantor
