#pragma once

#include "exchange/StepsSnapshot.h"
#include "exchange/VantorData.h"
#include "ffglqs/Effect.h"
#include "ffglqs/Param.h"
#include "ffglqs/ParamBool.h"
#include "ffglqs/ParamOption.h"
#include "ffglqs/ParamRange.h"
#include "render/VantorRenderer.h"

namespace vantor
{
/** FxTesca: plays a sequence as a series of wipes. As "Step" runs from 0 to 1 the slices of each
    step reveal the input with a moving gradient edge ("Length" long), the steps following each
    other or overlapping in time ("Overlap"), the whole run repeated "Loops" times. Each slice
    wipes along its longer side ("Swap Directions": the shorter), outwards from the composition's
    vertical middle; "Flip Direction" reverses every wipe and "Odd/Even" those of odd steps.

    The wipes are blended over whatever the host's target holds. A "Length" of 0 would be a band
    of no width: nothing is lit, and nothing is divided by it. */
class TescaPlugin : public VantorData, public VantorRenderer, public ffglqs::Effect
{
public:
    static constexpr unsigned int scalingParam = 0, sequenceParam = 1, stepParam = 2;

    TescaPlugin();
    ~TescaPlugin() override;

    static FFResult createInstance (CFFGLPlugin** instance);

    FFResult InitGL (const FFGLViewportStruct* viewport) override;
    FFResult DeInitGL() override;
    FFResult Resize (const FFGLViewportStruct* viewport) override;
    FFResult ProcessOpenGL (ProcessOpenGLStruct* inputs) override;
    char* GetParameterDisplay (unsigned int index) override;

    /** Rebuilds the wipe mesh: one copy of each slice for every time a step names it, from the
        steps the watcher derived (ids of no slice already left out). The caller binds the
        renderer's vertex array and buffers around it. */
    void rebuild() override;

    /** The time span of the whole run: (n - 1) · (1 - overlap) + 1 for n steps. */
    static float spanOf (int stepCount, float overlap);
    /** The 1-based number of the step under the "Step" cursor; 1 for an empty sequence. */
    static int displayedStep (int stepCount, float step);

private:
    Selection selectedSequence() const;
    bool swapDirections() const;
    void appendSliceCopy (const SliceRecord& slice, int stepIndex, std::vector<juce::Point<float>>& scratch);

    std::shared_ptr<ffglqs::ParamOption> scaling, sequence;
    std::shared_ptr<ffglqs::Param> step, length, overlap;
    std::shared_ptr<ffglqs::ParamRange> loops;
    std::shared_ptr<ffglqs::ParamBool> flipDirection, oddEven, swap;

    // A slice named twice in a step is wiped twice: its copies add up where they overlap.
    StepsSnapshot snapshot { KnownSteps::Repeats::kept };
    float lastSwapDirections = -1.0f;
    std::uint32_t nextVertex = 0;
};
} // namespace vantor
