#pragma once

#include "FrameHistory.h"
#include "Smoothing.h"
#include "StepDraws.h"
#include "exchange/StepsSnapshot.h"
#include "exchange/VantorData.h"
#include "ffglqs/Effect.h"
#include "ffglqs/Param.h"
#include "ffglqs/ParamOption.h"
#include "ffglqs/ParamRange.h"
#include "render/VantorRenderer.h"

namespace vantor
{
/** FxMorvin: keeps a history of its input frames and draws the slices of every step of the
    selected sequence at once, each step from an older frame: step 0 shows the live picture and
    later steps show it more and more delayed, up to "Delay" × the longest delay, which is given
    in frames, seconds or beats ("Set Delay In"; the seconds and beats are turned into frames with
    the smoothed frame interval and the host's smoothed tempo). Steps with the same slices take
    the delay of the first of them.

    The history holds at most FrameHistory::maxFrames frames in every unit, and a tempo or frame
    interval of 0 or less keeps no history (every step shows the live input).

    Each frame the input is copied into the front of the history after the steps are drawn; a
    step of no delay draws the input itself, which the copy holds, so the software renderer need
    not finish the copy before the steps can read it. */
class Morvin : public ffglqs::Effect, public VantorData, public VantorRenderer
{
public:
    static constexpr unsigned int scalingParam = 0, sequenceParam = 1, delayParam = 2, unitParam = 3, maxFramesParam = 4,
                                  maxSecondsParam = 5, maxBeatsParam = 6;

    Morvin();
    ~Morvin() override;

    static FFResult createInstance (CFFGLPlugin** instance);

    FFResult Init() override;
    void Clean() override;
    FFResult Resize (const FFGLViewportStruct* viewport) override;
    FFResult Render (ProcessOpenGLStruct* inputs) override;

    /** Rebuilds the mesh (slice positions with z 0 and w 1, then content) and the index range of
        every slice; the caller binds the renderer's vertex array and buffers around it. */
    void rebuild() override;

private:
    enum class Unit
    {
        frames,
        seconds,
        beats
    };

    Selection selectedSequence() const;
    /** The history's target length for this frame in the chosen unit; shows that unit's maximum. */
    int targetLength();
    void showMaximumOf (Unit unit);
    void capture (const FFGLTextureStruct& input);
    void drawSteps (const FFGLTextureStruct& input, int length);

    std::shared_ptr<ffglqs::ParamOption> scaling, sequence, unit;
    std::shared_ptr<ffglqs::Param> delay;
    std::shared_ptr<ffglqs::ParamRange> maxFrames, maxSeconds, maxBeats;

    FrameHistory history;
    Smoothing frameInterval { 0.99f }, tempo { 0.9f };
    std::unordered_map<juce::int64, StepDraws::Run> rangeOfSlice;
    StepsSnapshot snapshot;
    StepDraws stepDraws;
    std::vector<StepDraws::Run> batch;
    bool drawsStale = true;
};
} // namespace vantor
