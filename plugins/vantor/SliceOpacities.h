#pragma once

#include "render/MeshSlices.h"

#include <cstdint>
#include <vector>

namespace vantor
{
/** The per-vertex opacities of a sequence's slice mesh for one frame.

    setSlices takes the slice list of a rebuild (mesh order) once; compute then lights the slices
    from the steps that can light anything in this frame: the current step, the next one and the
    echo steps. Only the uids of those steps are looked up, so a frame costs the lit slices plus
    one pass over the vertices, never slices × steps. Uids the slice list does not hold (the steps
    may be newer than the mesh) are skipped. */
class SliceOpacities
{
public:
    using Steps = juce::Array<juce::Array<juce::int64>>;

    /** Takes the slices of the mesh in mesh order; each owns pointCount vertices. */
    void setSlices (const juce::Array<SliceRecord>& slices);

    /** The opacity of every vertex for this frame, given the steps (step count n > 0), the
        current step index, the fade of the current step, the echo count and the echo direction
        (+1 after the current step, -1 before it).

        A slice of the current step gets 1 when the next step (wrapping to step 0) also lights
        it, else the fade; any other slice gets 1 when one of the echo steps lights it, else 0.
        With no steps (n = 0) every vertex gets 0. */
    const std::vector<float>& compute (const Steps& steps, int current, float fade, int echoes, int direction);

    /** The number of vertices the slices own (the length of every computed list). */
    size_t getNumVertices() const { return opacities.size(); }

private:
    enum Mark : std::uint8_t
    {
        inCurrent = 1,
        inNext = 2,
        inEcho = 4
    };

    void mark (const Steps& steps, int stepIndex, Mark flag);

    MeshSlices meshSlices;
    std::vector<std::uint8_t> marks;
    std::vector<float> opacities;
};
} // namespace vantor
