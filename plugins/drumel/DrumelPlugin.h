#pragma once

#include "SliceLevels.h"
#include "StepCursor.h"
#include "exchange/StepsSnapshot.h"
#include "ffglqs/Param.h"
#include "ffglqs/ParamBool.h"
#include "ffglqs/ParamEvent.h"
#include "ffglqs/ParamRange.h"
#include "ffglqs/ParamTrigger.h"
#include "render/SequenceMeshPlugin.h"

#ifndef DRUMEL_MIXER_BUILD
 #define DRUMEL_MIXER_BUILD 0
#endif

namespace vantor
{
/** Flashes the steps of a sequence on cue: "Next" and "Previous" step, a held "Blast" steps
    repeatedly ("Blast Speed"), and every step change lights the slices of the new step at full
    level. Each lit slice then falls on its own ("Fade Speed"), shown through the "Sustain" and
    "Release" window; with "Auto Reset" a pause longer than "Reset Delay" puts the position back
    before the first step.

    Two libraries build it: FxDrumel, the effect, cuts the lit slices out of its one input (with
    the "Scaling" of each slice's content); FxDrumelBlend, the mixer, draws them as a mask and
    blends its source into its destination through it with "Opacity".

    Time is the layer's clock (deltaTime). A frame reads one snapshot of the sequence's steps, and
    a held "Blast" after a stalled frame catches up with work bounded by the sequence, however
    many intervals the stall spans. */
class DrumelPlugin : public SequenceMeshPlugin
{
public:
    static constexpr bool isMixer = DRUMEL_MIXER_BUILD != 0;

    // Parameter indices; index 0 is "Opacity" in the mixer and "Scaling" in the effect.
    static constexpr unsigned int resetDelayParam = 10;

    DrumelPlugin();
    ~DrumelPlugin() override;

    static FFResult createInstance (CFFGLPlugin** instance);

    FFResult Connect() override;
    FFResult Disconnect() override;
    FFResult ProcessOpenGL (ProcessOpenGLStruct* inputs) override;

    /** Rebuilds the slice list and the mesh of the selected sequence and darkens every slice;
        the caller binds the renderer's vertex array and buffers around it. */
    void rebuild() override;

    /** The seconds between two blast steps: 0.251 at "Blast Speed" 0 down to 0.001 at 1. */
    static float blastInterval (float blastSpeed);

private:
    void updateStep();
    void blast();
    void advance (long long count);

    std::shared_ptr<ffglqs::Param> fadeSpeed;
    std::shared_ptr<ffglqs::ParamTrigger> previous, next;
    std::shared_ptr<ffglqs::ParamEvent> blastButton;
    std::shared_ptr<ffglqs::Param> blastSpeed, sustain, release;
    std::shared_ptr<ffglqs::ParamBool> autoReset;
    std::shared_ptr<ffglqs::ParamRange> resetDelay;

    SliceLevels levels;
    StepsSnapshot snapshot;
    StepCursor cursor;
    StepCursor::Light lightSlices;
    bool blastActive = false;
    float blastTime = 0.0f;
    float idleTime = 0.0f;
    bool resetFlag = true;
};
} // namespace vantor
