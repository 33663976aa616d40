#include "StripMesh.h"

#include "SliceLayout.h"
#include "pattern/PatternRandom.h"
#include "render/VantorRenderer.h"

#include <cmath>
#include <limits>

namespace vantor
{
namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float randomMaximum = 32767.0f;

/** What every vertex of one slice's strip carries besides its position and UV. */
struct SliceValues
{
    float normalizedPosX, offset, random, stepIndex;
};

float perimeterOf (const std::vector<juce::Point<float>>& points)
{
    float length = 0.0f;
    for (size_t k = 0; k < points.size(); ++k)
        length += points[k].getDistanceFrom (points[(k + points.size() - 1) % points.size()]);
    return length;
}

/** The arc-length fraction of the outline's top-centre point: the part of the vertical through
    the centre that lies inside the outline starts there (or the top of the bounds when none
    does); the fraction is the distance along the outline to its nearest point. */
float offsetOf (const juce::Path& outline, juce::Rectangle<float> bounds, float perimeter)
{
    const float cx = (bounds.getX() + bounds.getRight()) * 0.5f;
    const auto inside = outline.getClippedLine ({ cx, bounds.getY(), cx, bounds.getBottom() - 10.0f }, false);
    const auto top = inside.getStart().isOrigin() ? juce::Point<float> (cx, bounds.getY()) : inside.getStart();
    juce::Point<float> nearest;
    return outline.getNearestPoint (top, nearest) / perimeter;
}

/** The inner point of a corner: where the two neighbouring edges, moved inwards by the width,
    meet (JUCE's rule for parallel edges: the midpoint of the two moved corner points). */
juce::Point<float> innerPoint (juce::Point<float> previous, juce::Point<float> point, juce::Point<float> next, float width, bool inward)
{
    const auto before = StripMesh::edgeNormal (previous, point, inward) * width;
    const auto after = StripMesh::edgeNormal (point, next, inward) * width;
    juce::Point<float> meeting;
    juce::Line<float> (previous + before, point + before).intersects ({ point + after, next + after }, meeting);
    return meeting;
}

void appendVertex (std::vector<float>& out, juce::Point<float> p, float u, float v, const SliceValues& values, float width, float height)
{
    out.insert (out.end(), { (p.x / width - 0.5f) * 2.0f, (p.y / height - 0.5f) * 2.0f, u, v, values.normalizedPosX, values.offset,
                             values.random, values.stepIndex });
}

void appendStrip (const std::vector<juce::Point<float>>& points, float perimeter, const SliceValues& values, float stripWidth, float width,
                  float height, std::uint32_t base, std::vector<float>& outVertices, std::vector<std::uint32_t>& outIndices)
{
    const size_t n = points.size();
    const bool inward = StripMesh::needsInwardFlag (points);

    float u = 0.0f;
    for (size_t k = 0; k <= n; ++k)
    {
        const auto& point = points[k % n];
        const auto& previous = points[(k + n - 1) % n];
        const auto& next = points[(k + 1) % n];
        if (k > 0)
            u += point.getDistanceFrom (previous) / perimeter;
        appendVertex (outVertices, point, u, 1.0f, values, width, height);
        appendVertex (outVertices, innerPoint (previous, point, next, stripWidth, inward), u, 0.0f, values, width, height);
    }
    for (std::uint32_t k = 0; k < n; ++k)
    {
        const std::uint32_t a = base + 2 * k;
        outIndices.insert (outIndices.end(), { a, a + 2, a + 1, a + 2, a + 3, a + 1 });
    }
}
} // namespace

juce::Point<float> StripMesh::edgeNormal (juce::Point<float> a, juce::Point<float> b, bool inward)
{
    const auto d = b - a;
    const float length = d.getDistanceFromOrigin();
    if (length == 0.0f)
        return {};
    return inward ? juce::Point<float> (d.y, -d.x) / length : juce::Point<float> (-d.y, d.x) / length;
}

bool StripMesh::needsInwardFlag (const std::vector<juce::Point<float>>& points)
{
    const size_t n = points.size();
    float sum = 0.0f;
    // The first point is visited twice (k = 0 … n); its extra term is less than π in size, so it
    // never changes the sign of the ±2π that a simple polygon's turning angles add up to.
    for (size_t k = 0; k <= n; ++k)
    {
        const auto point = points[k % n];
        const auto previous = points[(k + n - 1) % n] - point;
        const auto next = points[(k + 1) % n] - point;
        const float theta = std::fmod (std::atan2 (next.y, next.x) - std::atan2 (previous.y, previous.x) + twoPi, twoPi);
        sum += theta - pi;
    }
    return sum < 0.0f;
}

void StripMesh::build (const juce::Array<SliceRecord>& slices, float stripWidth, std::uint32_t seed, int viewportWidth,
                       int viewportHeight, std::vector<float>& outVertices, std::vector<std::uint32_t>& outIndices)
{
    outVertices.clear();
    outIndices.clear();
    if (viewportWidth <= 0 || viewportHeight <= 0)
        return;

    const SliceLayout layout (slices);
    PatternRandom random (seed);
    const float width = static_cast<float> (viewportWidth), height = static_cast<float> (viewportHeight);
    std::uint32_t base = 0;
    std::vector<juce::Point<float>> scratch;
    for (const auto& slice : slices)
    {
        const float randomValue = static_cast<float> (random.next()) / randomMaximum;
        const auto& outline = slice.getOutline();
        const auto& points = VantorRenderer::outlinePoints (slice, scratch);
        if (points.empty())
            continue;

        const auto bounds = outline.getBounds();
        // Every point in one place: no strip to see, and no division by zero.
        const float perimeter = juce::jmax (perimeterOf (points), std::numeric_limits<float>::min());
        const SliceValues values { ((bounds.getX() + bounds.getRight()) * 0.5f / width - 0.5f) * 2.0f, offsetOf (outline, bounds, perimeter),
                                   randomValue, static_cast<float> (layout.stepIndexOf (slice.uid)) };
        appendStrip (points, perimeter, values, stripWidth, width, height, base, outVertices, outIndices);
        base += static_cast<std::uint32_t> (2 * (points.size() + 1));
    }
}
} // namespace vantor
