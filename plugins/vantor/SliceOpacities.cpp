#include "SliceOpacities.h"

#include <algorithm>

namespace vantor
{
void SliceOpacities::setSlices (const juce::Array<SliceRecord>& slices)
{
    positionOfUid.clear();
    positionOfUid.reserve (static_cast<size_t> (slices.size()));
    pointCounts.clear();
    pointCounts.reserve (static_cast<size_t> (slices.size()));

    size_t vertexCount = 0;
    for (const auto& slice : slices)
    {
        positionOfUid.emplace (slice.uid, static_cast<int> (pointCounts.size()));
        pointCounts.push_back (std::max (0, slice.pointCount));
        vertexCount += static_cast<size_t> (pointCounts.back());
    }
    marks.assign (pointCounts.size(), 0);
    opacities.assign (vertexCount, 0.0f);
}

void SliceOpacities::mark (const Steps& steps, int stepIndex, Mark flag)
{
    if (! juce::isPositiveAndBelow (stepIndex, steps.size()))
        return;

    for (const auto uid : steps.getReference (stepIndex))
    {
        const auto found = positionOfUid.find (uid);
        if (found != positionOfUid.end())
            marks[static_cast<size_t> (found->second)] |= flag;
    }
}

const std::vector<float>& SliceOpacities::compute (const Steps& steps, int current, float fade, int echoes, int direction)
{
    std::fill (marks.begin(), marks.end(), std::uint8_t (0));
    const int n = steps.size();
    if (n > 0)
    {
        const auto wrapped = [n] (int index) { return ((index % n) + n) % n; };
        mark (steps, current, inCurrent);
        mark (steps, wrapped (current + 1), inNext);
        for (int k = 1; k <= echoes; ++k)
            mark (steps, wrapped (current + direction * k), inEcho);
    }

    auto vertex = opacities.begin();
    for (size_t i = 0; i < marks.size(); ++i)
    {
        const auto flags = marks[i];
        float opacity = 0.0f;
        if ((flags & inCurrent) != 0)
            opacity = (flags & inNext) != 0 ? 1.0f : fade;
        else if ((flags & inEcho) != 0)
            opacity = 1.0f;
        vertex = std::fill_n (vertex, pointCounts[i], opacity);
    }
    return opacities;
}
} // namespace vantor
