/*
 * Keeps one level per slice. light raises a step's slices to 1; frame reads each positive level
 * through the sustain–release window, lowers it, and spreads the results over each slice's
 * vertices. setSlices sizes every vector, so it must run first.
 */
#include "SliceLevels.h"

#include <algorithm>

namespace vantor
{
void SliceLevels::setSlices (const juce::Array<SliceRecord>& slices)
{
    meshSlices.set (slices);
    levels.assign (meshSlices.size(), 0.0f);
    sliceOpacities.assign (meshSlices.size(), 0.0f);
    opacities.assign (meshSlices.getNumVertices(), 0.0f);
}

void SliceLevels::light (const juce::Array<juce::int64>& stepUids)
{
    for (const auto uid : stepUids)
        if (const auto position = meshSlices.find (uid))
            levels[*position] = 1.0f;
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
    // With sustain 0.2 and release 0.8, a level of 0.5 gives 0.3 / 0.6 = 0.5. A level of 0.8 or
    // more gives 1, and 0.2 or less gives 0.
    return juce::jlimit (0.0f, 1.0f, (level - sustain) / span);
}

const std::vector<float>& SliceLevels::frame (const Envelope& envelope, bool hold)
{
    const float fall = envelope.fallPerSecond * envelope.seconds;
    for (size_t i = 0; i < levels.size(); ++i)
    {
        sliceOpacities[i] = 0.0f;
        if (levels[i] > 0.0f && ! hold)
        {
            sliceOpacities[i] = opacityOf (levels[i], envelope.sustain, envelope.release);
            // A level can drop below 0 here. It then stays dark until it is lit again.
            levels[i] -= fall;
        }
    }
    meshSlices.spread (sliceOpacities, opacities);
    return opacities;
}
} // namespace vantor
