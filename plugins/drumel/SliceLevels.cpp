#include "SliceLevels.h"

#include <algorithm>

namespace vantor
{
void SliceLevels::setSlices (const juce::Array<SliceRecord>& slices)
{
    positionOfUid.clear();
    positionOfUid.reserve (static_cast<size_t> (slices.size()));
    pointCounts.clear();
    pointCounts.reserve (static_cast<size_t> (slices.size()));

    size_t vertexCount = 0;
    for (const auto& slice : slices)
    {
        positionOfUid.emplace (slice.uid, pointCounts.size());
        pointCounts.push_back (std::max (0, slice.pointCount));
        vertexCount += static_cast<size_t> (pointCounts.back());
    }
    levels.assign (pointCounts.size(), 0.0f);
    opacities.assign (vertexCount, 0.0f);
}

void SliceLevels::light (const juce::Array<juce::int64>& stepUids)
{
    for (const auto uid : stepUids)
    {
        const auto found = positionOfUid.find (uid);
        if (found != positionOfUid.end())
            levels[found->second] = 1.0f;
    }
}

void SliceLevels::darken()
{
    std::fill (levels.begin(), levels.end(), 0.0f);
}

float SliceLevels::opacityOf (float level, float sustain, float release)
{
    const float span = (1.0f - sustain) - (1.0f - release);
    // Equal sustain and release would divide by zero: the window closes to a hard cut there.
    if (span == 0.0f)
        return level > sustain ? 1.0f : 0.0f;
    return juce::jlimit (0.0f, 1.0f, (level - sustain) / span);
}

const std::vector<float>& SliceLevels::frame (const Envelope& envelope, bool hold)
{
    const float fall = envelope.fallPerSecond * envelope.seconds;
    auto vertex = opacities.begin();
    for (size_t i = 0; i < levels.size(); ++i)
    {
        float opacity = 0.0f;
        if (levels[i] > 0.0f && ! hold)
        {
            opacity = opacityOf (levels[i], envelope.sustain, envelope.release);
            levels[i] -= fall;
        }
        vertex = std::fill_n (vertex, pointCounts[i], opacity);
    }
    return opacities;
}
} // namespace vantor
