#pragma once

#include "exchange/SliceRecord.h"

#include <vector>

namespace vantor
{
/** Widens the renderer's mesh vertices (position and content, four floats) with values that
    belong to a whole slice, for plugins whose shaders need per-slice data at every vertex. */
class SliceVertexPacker
{
public:
    /** Copies the mesh vertices into `out`, appending perSlice[i] to every vertex of slice i (its
        pointCount vertices, in mesh order); every perSlice entry must have the same size. When the
        mesh does not hold exactly the slices' vertices, or the sizes disagree, `out` is left empty
        rather than misaligned, so nothing is drawn. */
    static bool pack (const std::vector<float>& meshVertices, const juce::Array<SliceRecord>& slices,
                      const std::vector<std::vector<float>>& perSlice, std::vector<float>& out);

    static constexpr size_t meshFloatsPerVertex = 4;
};
} // namespace vantor
