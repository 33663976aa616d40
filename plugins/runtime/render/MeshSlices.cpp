/*
 * Indexes a mesh's slices by uid and records how many vertices each one owns. Per-slice values can
 * then be looked up by uid and spread to per-vertex buffers in mesh order.
 */
#include "render/MeshSlices.h"

#include <algorithm>

namespace vantor
{
void MeshSlices::set (const juce::Array<SliceRecord>& slices)
{
    // Each call replaces what the previous call stored.
    positionOfUid.clear();
    positionOfUid.reserve (static_cast<size_t> (slices.size()));
    pointCounts.clear();
    pointCounts.reserve (static_cast<size_t> (slices.size()));
    vertexCount = 0;
    for (const auto& slice : slices)
    {
        // A uid met twice keeps its first position, as the meshes keep the first appearance.
        positionOfUid.emplace (slice.uid, pointCounts.size());
        // A negative point count counts as no vertices, so the total and spread agree with
        // buildMesh.
        pointCounts.push_back (std::max (0, slice.pointCount));
        vertexCount += static_cast<size_t> (pointCounts.back());
    }
}

std::optional<size_t> MeshSlices::find (juce::int64 uid) const
{
    const auto found = positionOfUid.find (uid);
    return found != positionOfUid.end() ? std::optional<size_t> (found->second) : std::nullopt;
}

void MeshSlices::spread (const std::vector<float>& perSlice, std::vector<float>& perVertex) const
{
    // perSlice is read by position and must hold size() values. For example, counts {3, 2} with
    // perSlice {a, b} give {a, a, a, b, b}.
    perVertex.resize (vertexCount);
    auto vertex = perVertex.begin();
    for (size_t i = 0; i < pointCounts.size(); ++i)
        vertex = std::fill_n (vertex, pointCounts[i], perSlice[i]);
}
} // namespace vantor
