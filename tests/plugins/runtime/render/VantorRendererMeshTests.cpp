// The slice mesh: where each vertex lands and what content it shows under the three scaling
// classes. Geometry only; no OpenGL context needed.

#include "ExchangeFiles.h"
#include "exchange/VantorData.h"
#include "render/VantorRenderer.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
// Composition size in pixels that buildMesh maps positions against, e.g. x 1060 becomes 1060 * 2 /
// 1920 - 1 in device coordinates.
constexpr int width = 1920, height = 1080;

SliceRecord sliceFrom (const juce::Path& rect, float orientation = 0.0f, const juce::Path& mask = {})
{
    SliceRecord slice;
    slice.rect = rect;
    slice.mask = mask;
    slice.orientation = orientation;
    // The point count comes from flattening the slice's own outline, so mesh-size checks below can
    // compare against it.
    slice.pointCount = static_cast<int> (VantorRenderer::flatten (slice.getOutline()).size());
    return slice;
}

// One interleaved vertex: device-coordinate position, then texture coordinate.
struct Vertex
{
    float x, y, u, v;
};

// The flat buffer holds four floats per vertex; a trailing partial group is dropped, and indices
// are copied out only when a pointer is given.
std::vector<Vertex> meshOf (const juce::Array<SliceRecord>& slices, int scalingClass, std::vector<std::uint32_t>* indices = nullptr)
{
    std::vector<float> vertices;
    std::vector<std::uint32_t> triangleIndices;
    VantorRenderer::buildMesh (slices, scalingClass, width, height, vertices, triangleIndices);
    if (indices != nullptr)
        *indices = triangleIndices;
    std::vector<Vertex> result;
    for (size_t i = 0; i + 3 < vertices.size(); i += 4)
        result.push_back ({ vertices[i], vertices[i + 1], vertices[i + 2], vertices[i + 3] });
    return result;
}

// Half the absolute cross product per index triple, summed in device coordinates, where the full
// width and height each span 2 units.
double triangleArea (const std::vector<Vertex>& mesh, const std::vector<std::uint32_t>& indices)
{
    double area = 0.0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const auto& a = mesh[indices[i]];
        const auto& b = mesh[indices[i + 1]];
        const auto& c = mesh[indices[i + 2]];
        area += std::abs ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    // Back from normalised device coordinates to pixels.
    return area * (width / 2.0) * (height / 2.0);
}

TEST (VantorRendererMesh, MaskClassPlacesTheInputUnderTheSlice)
{
    // Mask class 3 with the rect's top left at the composition centre: x = 960 * 2 / 1920 - 1 = 0,
    // y likewise, u = 960 / 1920 = 0.5, v = 540 / 1080 = 0.5.
    const auto mesh = meshOf ({ sliceFrom (ExchangeFiles::rectPath ({ 960, 540, 100, 50 })) }, 3);
    ASSERT_EQ (mesh.size(), 4u);
    EXPECT_FLOAT_EQ (mesh[0].x, 0.0f);
    EXPECT_FLOAT_EQ (mesh[0].y, 0.0f);
    EXPECT_FLOAT_EQ (mesh[0].u, 0.5f);
    EXPECT_FLOAT_EQ (mesh[0].v, 0.5f);
    // mesh[2] is the opposite corner (1060, 590).
    EXPECT_FLOAT_EQ (mesh[2].x, 1060.0f * 2 / width - 1);
    EXPECT_FLOAT_EQ (mesh[2].v, 590.0f / height) << "the y axis is not flipped";
}

TEST (VantorRendererMesh, StretchClassMapsTheRectOntoTheWholeInput)
{
    // Stretch class 2 maps the rect's corners to the input's corners whatever its aspect.
    const auto mesh = meshOf ({ sliceFrom (ExchangeFiles::rectPath ({ 100, 200, 300, 100 })) }, 2);
    ASSERT_EQ (mesh.size(), 4u);
    EXPECT_NEAR (mesh[0].u, 0.0f, 1e-6f);
    EXPECT_NEAR (mesh[0].v, 0.0f, 1e-6f);
    EXPECT_NEAR (mesh[2].u, 1.0f, 1e-6f);
    EXPECT_NEAR (mesh[2].v, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ (mesh[0].x, 100.0f * 2 / width - 1) << "positions stay where the slice is";
}

TEST (VantorRendererMesh, FillClassFitsASquareKeepingProportions)
{
    // Fill class 1: a square fitted to 16:9 spans 1080 / 1920 = 0.5625 of u, centred, so 0.5 ±
    // 0.28125 gives 0.21875 to 0.78125, while v spans 0 to 1.
    const auto mesh = meshOf ({ sliceFrom (ExchangeFiles::rectPath ({ 10, 10, 200, 200 })) }, 1);
    ASSERT_EQ (mesh.size(), 4u);
    EXPECT_NEAR (mesh[0].u, 0.21875f, 1e-5f);
    EXPECT_NEAR (mesh[0].v, 0.0f, 1e-5f);
    EXPECT_NEAR (mesh[2].u, 0.78125f, 1e-5f);
    EXPECT_NEAR (mesh[2].v, 1.0f, 1e-5f);
}

// The parameter is the scaling class, 1 (fill) or 2 (stretch).
class RotatedSliceTest : public testing::TestWithParam<int>
{
};

TEST_P (RotatedSliceTest, ContentRunsAlongTheSlicesOwnSides)
{
    // A 400 × 100 rect turned by the orientation about its centre: its content is upright.
    const float orientation = 0.6f;
    auto rect = ExchangeFiles::rectPath ({ 500, 400, 400, 100 });
    // The rect spans 500 to 900 by 400 to 500, so (700, 450) is its centre.
    rect.applyTransform (juce::AffineTransform::rotation (orientation, 700.0f, 450.0f));
    const auto mesh = meshOf ({ sliceFrom (rect, orientation) }, GetParam());
    ASSERT_EQ (mesh.size(), 4u);

    if (GetParam() == 2)
    {
        // Stretch puts the corners, in the rect path's order, on the unit square's corners despite
        // the rotation.
        const float expected[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_NEAR (mesh[i].u, expected[i][0], 1e-4f) << i;
            EXPECT_NEAR (mesh[i].v, expected[i][1], 1e-4f) << i;
        }
    }
    else
    {
        // 4:1 fitted into 16:9 keeping proportions: full width, a centred band of height.
        const float band = (1920.0f / 4.0f) / 1080.0f;
        // For 4:1, band = 480 / 1080 ≈ 0.444, so v runs from about 0.278 to 0.722.
        EXPECT_NEAR (mesh[0].u, 0.0f, 1e-4f);
        EXPECT_NEAR (mesh[2].u, 1.0f, 1e-4f);
        EXPECT_NEAR (mesh[0].v, 0.5f - band / 2.0f, 1e-4f);
        EXPECT_NEAR (mesh[2].v, 0.5f + band / 2.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P (Classes, RotatedSliceTest, testing::Values (1, 2));

TEST (VantorRendererMesh, MasksAreMeshedFromTheMaskOneVertexPerPoint)
{
    const auto mask = ExchangeFiles::bezierMask ({ 300, 300 }, 100);
    const auto masked = sliceFrom (ExchangeFiles::rectPath ({ 200, 200, 200, 200 }), 0.0f, mask);
    const auto plain = sliceFrom (ExchangeFiles::rectPath ({ 0, 0, 50, 50 }));
    std::vector<std::uint32_t> indices;
    const auto mesh = meshOf ({ masked, plain }, 3, &indices);

    // The masked slice gets one vertex per flattened mask point, not rect point.
    ASSERT_EQ (mesh.size(), static_cast<size_t> (masked.pointCount + plain.pointCount));
    EXPECT_GT (masked.pointCount, 12);
    for (const auto index : indices)
        ASSERT_LT (index, mesh.size());
    // The mask's own area, from a much finer flattening (shoelace formula).
    double maskArea = 0.0;
    // A flattening tolerance of 0.05 follows the curves far more closely than the mesh; the
    // shoelace sum is signed, hence the abs below.
    for (juce::PathFlatteningIterator it (mask, {}, 0.05f); it.next();)
        maskArea += (static_cast<double> (it.x1) * it.y2 - static_cast<double> (it.x2) * it.y1) * 0.5;
    const double expectedArea = std::abs (maskArea) + 50.0 * 50.0;
    // The 3% margin absorbs the coarser flattening the mesh uses.
    EXPECT_NEAR (triangleArea (mesh, indices), expectedArea, expectedArea * 0.03) << "the triangles cover the outlines";
    // n points triangulate into n - 2 triangles of three indices each.
    EXPECT_EQ (indices.size(), static_cast<size_t> ((masked.pointCount - 2 + plain.pointCount - 2) * 3));
}

TEST (VantorRendererMesh, ParsedSlicesMeshFromTheirKeptPointsAsHandMadeOnesDo)
{
    const auto rect = ExchangeFiles::rectPath ({ 200, 200, 200, 100 });
    const auto mask = ExchangeFiles::bezierMask ({ 300, 250 }, 45);
    // The slice is copied out of the parsed store together with its kept outline points.
    VantorData::parseSlices (ExchangeFiles::slices ({ ExchangeFiles::slice (7, rect, 0.3f, mask) }));
    const auto parsed = VantorData::getSlice (7);
    // Parsing an empty tree clears the store so later tests do not see uid 7.
    VantorData::parseSlices (juce::ValueTree());
    ASSERT_TRUE (parsed.has_value());
    ASSERT_NE (parsed->outlinePoints, nullptr);

    for (const int scalingClass : { 1, 2, 3 })
    {
        std::vector<std::uint32_t> fromParse, byHand;
        const auto parsedMesh = meshOf ({ *parsed }, scalingClass, &fromParse);
        const auto handMesh = meshOf ({ sliceFrom (parsed->rect, parsed->orientation, parsed->mask) }, scalingClass, &byHand);
        ASSERT_EQ (parsedMesh.size(), handMesh.size());
        for (size_t i = 0; i < handMesh.size(); ++i)
        {
            // Exact equality: the parsed and hand-built slices must mesh identically, not just
            // closely.
            EXPECT_EQ (parsedMesh[i].x, handMesh[i].x) << i;
            EXPECT_EQ (parsedMesh[i].u, handMesh[i].u) << i;
            EXPECT_EQ (parsedMesh[i].v, handMesh[i].v) << i;
        }
        EXPECT_EQ (fromParse, byHand);
    }
}

TEST (VantorRendererMesh, ARectWithoutAreaFallsBackToTheInputUnderIt)
{
    // Three collinear points close an outline with zero area.
    juce::Path line;
    line.startNewSubPath (100, 100);
    line.lineTo (200, 100);
    line.lineTo (300, 100);
    line.closeSubPath();
    for (const int scalingClass : { 1, 2 })
    {
        const auto mesh = meshOf ({ sliceFrom (line) }, scalingClass);
        ASSERT_EQ (mesh.size(), 3u);
        // The fallback is the input under the point: u = 200 / 1920, v = 100 / 1080.
        EXPECT_FLOAT_EQ (mesh[1].u, 200.0f / width);
        EXPECT_FLOAT_EQ (mesh[1].v, 100.0f / height);
    }
}

TEST (VantorRendererMesh, TriangulatesOutlinesWithRunningOffsets)
{
    juce::Array<juce::Path> outlines { ExchangeFiles::rectPath ({ 0, 0, 10, 10 }), ExchangeFiles::rectPath ({ 20, 0, 10, 10 }) };
    std::vector<std::uint32_t> indices;
    // Two four-point rects give 2 triangles each, 12 indices; the second rect's indices start
    // after the first's four vertices, and the outline array is emptied.
    VantorRenderer::triangulate (outlines, indices);
    EXPECT_TRUE (outlines.isEmpty());
    ASSERT_EQ (indices.size(), 12u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_LT (indices[i], 4u);
    for (size_t i = 6; i < 12; ++i)
        EXPECT_GE (indices[i], 4u);
}

TEST (VantorRendererMesh, EmptyInputGivesAnEmptyMesh)
{
    EXPECT_TRUE (meshOf ({}, 3).empty());
    // An empty path flattens to no points, so it contributes no vertex.
    EXPECT_TRUE (meshOf ({ sliceFrom (juce::Path()) }, 1).empty());
}
} // namespace
