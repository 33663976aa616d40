/*
 * Interleaves the renderer's mesh vertices with per-slice values. Every size is checked before
 * anything is written, so the output is either fully aligned or empty.
 */
#include "render/SliceVertexPacker.h"

namespace vantor
{
bool SliceVertexPacker::pack (const std::vector<float>& meshVertices, const juce::Array<SliceRecord>& slices,
                              const std::vector<std::vector<float>>& perSlice, std::vector<float>& out)
{
    out.clear();
    if (perSlice.size() != static_cast<size_t> (slices.size()))
        return false;

    // Every entry must have the first entry's width. For example, three extra floats give seven
    // floats per vertex, so a slice of 5 points yields 35 floats.
    const size_t extra = perSlice.empty() ? 0 : perSlice.front().size();
    size_t vertexCount = 0;
    for (size_t i = 0; i < perSlice.size(); ++i)
    {
        if (perSlice[i].size() != extra)
            return false;
        vertexCount += static_cast<size_t> (juce::jmax (0, slices.getReference (static_cast<int> (i)).pointCount));
    }
    // The mesh must hold exactly four floats for each counted point. Negative counts count as
    // zero, as they do in buildMesh.
    if (meshVertices.size() != vertexCount * meshFloatsPerVertex)
        return false;

    out.reserve (vertexCount * (meshFloatsPerVertex + extra));
    auto vertex = meshVertices.begin();
    for (size_t i = 0; i < perSlice.size(); ++i)
    {
        // A negative pointCount runs no iterations, matching the jmax above.
        for (int k = 0; k < slices.getReference (static_cast<int> (i)).pointCount; ++k)
        {
            out.insert (out.end(), vertex, vertex + meshFloatsPerVertex);
            out.insert (out.end(), perSlice[i].begin(), perSlice[i].end());
            vertex += meshFloatsPerVertex;
        }
    }
    return true;
}
} // namespace vantor
