#pragma once

#include "exchange/SliceRecord.h"

#include <cstdint>
#include <vector>

namespace vantor
{
/** The outline plugin's geometry: for every slice a strip that runs along the inside of its
    outline, `width` composition pixels wide, with mitred corners.

    Each strip vertex holds eight floats: clip-space position (2); u = arc-length fraction along
    the outline and v = 1 on the outline, 0 on the inner edge (2); the clip-space x of the centre
    of the outline's bounds (1); the arc-length fraction of the outline's top-centre point (1); the
    slice's random value in 0 .. 1 (1); and the slice's mirror-pair index (1). */
class StripMesh
{
public:
    static constexpr int floatsPerVertex = 8;
    /** The attribute sizes of one vertex, in order (locations 0 to 5). */
    static constexpr int attributeSizes[] = { 2, 2, 1, 1, 1, 1 };

    /** Builds the strips of the slices in list order. One random value is drawn for every slice,
        in list order, from a generator started at `seed`, so a seed gives the same values at
        every rebuild. A slice whose outline yields no points contributes nothing. */
    static void build (const juce::Array<SliceRecord>& slices, float width, std::uint32_t seed, int viewportWidth, int viewportHeight,
                       std::vector<float>& outVertices, std::vector<std::uint32_t>& outIndices);

    /** The unit normal of the edge a → b: (−d.y, d.x) / |d|, or (d.y, −d.x) / |d| when `inward`.
        A zero-length edge has no direction and gives (0, 0). */
    static juce::Point<float> edgeNormal (juce::Point<float> a, juce::Point<float> b, bool inward);

    /** Whether the polygon's winding needs the `inward` flag for its normals to point into it:
        the sum of its turning angles is negative. */
    static bool needsInwardFlag (const std::vector<juce::Point<float>>& points);
};
} // namespace vantor
