#pragma once

#include "ffglqs/ParamOption.h"
#include "render/ViewMeshPlugin.h"

#include <array>

namespace vantor
{
/** Fills each slice of the selected view with colour sampled from the input at the slice's own
    place: the colour under the centre of its rect ("Center"), the mean of its four corners and
    centre ("Average"), or a gradient across the slice between the colours under its four corners
    ("Blend"), each corner of the slice showing the colour under it. "Luminance" turns the colour
    into grey, alpha included.

    The renderer's mesh (content coordinates across each slice's upright rect) is widened with
    the four rect corners of the vertex's slice in composition UV. */
class SorvikPlugin : public ViewMeshPlugin
{
public:
    enum ParamIndex : unsigned int
    {
        viewParam,
        sampleModeParam,
        colorModeParam
    };

    SorvikPlugin();
    ~SorvikPlugin() override;

    static FFResult createInstance (CFFGLPlugin** instance);

    FFResult ProcessOpenGL (ProcessOpenGLStruct* inputs) override;

    /** Rebuilds the mesh of the selected view with each slice's corners. */
    void rebuild() override;

    /** The slice's four rect corners in composition UV, in the rect's point order: the first four
        points of the flattened rect, the last repeated when there are fewer (the origin when there
        are none). */
    static std::array<juce::Point<float>, 4> cornersOf (const SliceRecord& slice, int viewportWidth, int viewportHeight);

private:
    bool initRenderer() override;
    std::shared_ptr<ffglqs::ParamOption> sampleMode, colorMode;
};
} // namespace vantor
