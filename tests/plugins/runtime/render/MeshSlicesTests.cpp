// The slices of a mesh as per-vertex values see them: positions by uid and each slice's values
// spread over its own vertices.

#include "render/MeshSlices.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
// Only uid and point count are set; the checks below rely on nothing else.
SliceRecord sliceWith (juce::int64 uid, int pointCount)
{
    SliceRecord slice;
    slice.uid = uid;
    slice.pointCount = pointCount;
    return slice;
}

TEST (MeshSlices, FindsSlicesInMeshOrderAndSpreadsTheirValuesOverTheirVertices)
{
    MeshSlices slices;
    // Vertex total is 3 + 1 + 2 = 6, and uid 9 is second in set order, so find gives index 1.
    slices.set ({ sliceWith (7, 3), sliceWith (9, 1), sliceWith (4, 2) });
    EXPECT_EQ (slices.size(), 3u);
    EXPECT_EQ (slices.getNumVertices(), 6u);
    EXPECT_EQ (slices.find (9), std::optional<size_t> (1));
    EXPECT_EQ (slices.find (5), std::nullopt);

    std::vector<float> perVertex;
    // Each slice value repeats over that slice's vertices in set order: 0.5 three times, 1.0 once,
    // 0.25 twice.
    slices.spread ({ 0.5f, 1.0f, 0.25f }, perVertex);
    EXPECT_EQ (perVertex, (std::vector<float> { 0.5f, 0.5f, 0.5f, 1.0f, 0.25f, 0.25f }));
}

TEST (MeshSlices, ARepeatedUidKeepsItsFirstPlaceAndABadPointCountOwnsNoVertex)
{
    MeshSlices slices;
    // Total 2 + 4 + 0 = 6: the duplicate keeps its four vertices and -3 counts as zero.
    slices.set ({ sliceWith (7, 2), sliceWith (7, 4), sliceWith (8, -3) });
    EXPECT_EQ (slices.find (7), std::optional<size_t> (0));
    EXPECT_EQ (slices.getNumVertices(), 6u);
    EXPECT_EQ (slices.pointCountOf (2), 0);

    // An empty list empties both counts.
    slices.set ({});
    EXPECT_EQ (slices.size(), 0u);
    EXPECT_EQ (slices.getNumVertices(), 0u);
}
} // namespace
