#pragma once

#include "SliceOpacities.h"
#include "exchange/StepsSnapshot.h"
#include "render/SequenceMeshPlugin.h"
#include "ffglqs/Param.h"

namespace vantor
{
#ifndef VANTOR_MIXER_BUILD
 #define VANTOR_MIXER_BUILD 0
#endif

/** Plays a sequence of the show document: "Step" (0 .. 1) runs through the steps of the
    sequence chosen in "Sequence"; the slices of the current step are lit and fade out over the
    step ("Sustain" to "Release"), and "Echoes" keeps up to 8 neighbouring steps lit in full.

    Two libraries build it: FxVantor, the effect, cuts the lit slices out of its one input (with
    the "Scaling" of each slice's content); FxVantorBlend, the mixer, draws the lit slices as a
    mask and blends its source into its destination through it with "Opacity".

    Every frame reads one snapshot of the sequence's steps, so the step index, the fade, the echo
    count and the opacities agree even when the watcher publishes new sequences meanwhile; a
    sequence without steps lights nothing. */
class VantorPlugin : public SequenceMeshPlugin
{
public:
    static constexpr bool isMixer = VANTOR_MIXER_BUILD != 0;

    // Parameter indices; index 0 is "Opacity" in the mixer and "Scaling" in the effect.
    static constexpr unsigned int stepParam = 2, echoesParam = 3;

    VantorPlugin();
    ~VantorPlugin() override;

    static FFResult createInstance (CFFGLPlugin** instance);

    FFResult ProcessOpenGL (ProcessOpenGLStruct* inputs) override;
    char* GetParameterDisplay (unsigned int index) override;

    /** Rebuilds the slice list and the mesh of the selected sequence; the caller binds the
        renderer's vertex array and buffers around it. */
    void rebuild() override;

    /** floor (n · step) within 0 .. n - 1; 0 when n is 0. */
    static int currentStepIndex (int stepCount, float step);
    /** floor (echoes · 0.5 · n), at most 8. */
    static int echoCount (int stepCount, float echoes);
    /** The current step's fade: 1 up to "Sustain" into the step, falling to 0 at "Release"
        (rising instead when "Sustain" exceeds "Release"). */
    static float fadeOf (int stepCount, float step, float sustain, float release);

private:
    void drawFrame (const ProcessOpenGLStruct& inputs);

    std::shared_ptr<ffglqs::Param> step, echoes, sustain, release;

    juce::Array<SliceRecord> slices;
    SliceOpacities sliceOpacities;
    StepsSnapshot snapshot;
};
} // namespace vantor
