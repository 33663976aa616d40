/*
 * Computes one frame's per-vertex opacities for a slice mesh. setSlices sizes a per-slice mark
 * array and a per-vertex output from the mesh's slice list and must run before compute. compute
 * clears the marks, flags the slices named by the current, next and echo steps, then turns each
 * slice's flags into one opacity written over that slice's run of vertices. The returned vector is
 * reused from frame to frame.
 */
#include "SliceOpacities.h"

#include <algorithm>

namespace vantor
{
void SliceOpacities::setSlices (const juce::Array<SliceRecord>& slices)
{
    meshSlices.set (slices);
    marks.assign (meshSlices.size(), 0);
    opacities.assign (meshSlices.getNumVertices(), 0.0f);
}

void SliceOpacities::mark (const Steps& steps, int stepIndex, Mark flag)
{
    // An index outside 0 .. n - 1 marks nothing; the next and echo indices are wrapped first, so
    // only the current index can reach this check out of range.
    if (! juce::isPositiveAndBelow (stepIndex, steps.size()))
        return;

    for (const auto uid : steps.getReference (stepIndex))
    {
        if (const auto position = meshSlices.find (uid))
            marks[*position] |= flag;
    }
}

const std::vector<float>& SliceOpacities::compute (const Steps& steps, int current, float fade, int echoes, int direction)
{
    std::fill (marks.begin(), marks.end(), std::uint8_t (0));
    const int n = steps.size();
    if (n > 0)
    {
        // Also wraps negative offsets from backward echoes: with n = 3, index -1 gives ((-1 % 3) +
        // 3) % 3 = 2.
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
        // fill_n returns the position after the run it wrote, so the slices' runs follow each
        // other in mesh order, and the output must hold exactly the sum of their point counts.
        vertex = std::fill_n (vertex, meshSlices.pointCountOf (i), opacity);
    }
    return opacities;
}
} // namespace vantor
