#pragma once

#include "render/MeshSlices.h"

#include <vector>

namespace vantor
{
/** The level of every slice of a mesh: set to 1 when a step lights the slice, then falling on
    its own, and turned into one opacity per vertex through a sustain and release window.

    Lighting looks up only the uids of the step that lights (never slices × steps); uids the mesh
    does not hold (the steps may be newer than the mesh) are skipped. */
class SliceLevels
{
public:
    /** The sustain and release window and the fall of the levels for one frame. */
    struct Envelope
    {
        float sustain = 0.2f;
        float release = 0.8f;
        /** Level lost per second. */
        float fallPerSecond = 1.25f;
        float seconds = 0.0f;
    };

    /** Takes the slices of the mesh in mesh order (each owns pointCount vertices); every level
        starts at 0. */
    void setSlices (const juce::Array<SliceRecord>& slices);

    /** Sets the level of each slice of the step to 1. */
    void light (const juce::Array<juce::int64>& stepUids);
    /** Sets every level to 0. */
    void darken();

    /** The opacity of every vertex for this frame; then each lit level falls by
        fallPerSecond × seconds. A slice above 0 shows (level - sustain) / (release - sustain)
        clamped to 0 .. 1 (when release equals sustain, 1 above sustain and 0 at or below it);
        with `hold` every vertex shows 0 and no level falls. */
    const std::vector<float>& frame (const Envelope& envelope, bool hold);

    /** The opacity of a slice at this level (positive) in this window. */
    static float opacityOf (float level, float sustain, float release);

    size_t getNumVertices() const { return meshSlices.getNumVertices(); }

private:
    MeshSlices meshSlices;
    std::vector<float> levels;
    std::vector<float> sliceOpacities;
    std::vector<float> opacities;
};
} // namespace vantor
