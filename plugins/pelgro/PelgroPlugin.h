#pragma once

#include "PickHistory.h"
#include "ffglqs/Param.h"
#include "ffglqs/ParamOption.h"
#include "render/ViewMeshPlugin.h"

namespace vantor
{
/** Flashes random slices of the selected view: at a rate set by "Speed" (1 gives 30 picks a
    second) it picks a few slices ("Max Slices" sets the share), shows the input through them,
    keeps up to 7 older picks lit ("Echoes") and fades the oldest shown pick out, or the newest in
    when "Sustain" exceeds "Release".

    The pick clock counts every whole period a frame moves it, so a slow frame at a high speed
    makes every pick it passed rather than losing them. The random numbers come from the library's
    own generator, started at 1 and never reseeded. */
class PelgroPlugin : public ViewMeshPlugin
{
public:
    enum ParamIndex : unsigned int
    {
        scalingParam,
        viewParam,
        speedParam,
        maxSlicesParam,
        echoesParam,
        sustainParam,
        releaseParam
    };

    /** Picks a second at "Speed" 1. */
    static constexpr double picksPerSecond = 30.0;

    PelgroPlugin();
    ~PelgroPlugin() override;

    static FFResult createInstance (CFFGLPlugin** instance);

    FFResult ProcessOpenGL (ProcessOpenGLStruct* inputs) override;
    char* GetParameterDisplay (unsigned int index) override;

    /** Rebuilds the slice list and the mesh of the selected view. */
    void rebuild() override;

    /** Advances the pick clock by this frame's time, makes one pick per whole period passed and
        sets the fade of the current cycle. "Speed" 0 changes nothing. */
    void updateRandom();

    /** 1 − clamp ((phase − sustain) / (release − sustain), 0, 1); with sustain equal to release a
        hard cut at that point instead of a division by zero. */
    static float fadeOf (double phase, float sustain, float release);
    /** How many picks are shown: 1 + trunc (7 · echoes). */
    static int depthOf (float echoes);

private:
    bool initRenderer() override;
    /** The runs of the mesh's indices that hold the lit slices (opacity above 0), neighbours joined. */
    void collectLitRuns();
    std::shared_ptr<ffglqs::ParamOption> scaling;
    std::shared_ptr<ffglqs::Param> speed, maxSlices, echoes, sustain, release;

    juce::Array<SliceRecord> viewSlices;
    PickHistory pickHistory;
    double phaseTotal = 0.0;
    float fadeLevel = 0.0f;
    std::vector<float> opacities;
    /** Per slice of viewSlices, its triangles' run in the mesh's indices (first, count). */
    std::vector<std::pair<GLsizei, GLsizei>> sliceRuns, litRuns;
};
} // namespace vantor
