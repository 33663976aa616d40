/*
 * Keeps the flasher's picks and turns them into opacities. pick pads or trims the list, then puts
 * a new pick in front, drawing uids through drawUid. drawUid redraws uids found in the two newest
 * entries. computeOpacities reads the newest depth entries for each slice.
 */
#include "PickHistory.h"

#include <algorithm>
#include <cmath>

namespace vantor
{
PickHistory::PickHistory()
    : entries (1)
{
}

int PickHistory::largestPick (float maxSlices, int sliceCount)
{
    // Max Slices 0.25 with 20 slices gives ceil(2.5) = 3.
    const auto h = std::ceil (static_cast<double> (maxSlices) * sliceCount * 0.5);
    return static_cast<int> (std::min (h, static_cast<double> (pickLimit)));
}

void PickHistory::pick (const juce::Array<SliceRecord>& slices, float maxSlices, PatternRandom& random)
{
    // Padding comes first, so entries 0 and 1 exist for the exclusion check even on the first
    // pick.
    entries.resize (keptPicks);
    const int n = slices.size();
    if (n == 0)
        return;

    const int h = largestPick (maxSlices, n);
    // The count lies between 0 and h − 1, with 0 raised to 1: h = 3 gives 1 or 2 slices, and h = 0
    // or 1 always gives 1.
    int count = random.next() % std::max (h, 1);
    if (count == 0)
        count = 1;

    // The count of the last two picks includes repeated uids.
    const bool exclude = entries[0].size() + entries[1].size() < static_cast<size_t> (n);
    UidList newPick;
    for (int i = 0; i < count; ++i)
        newPick.push_back (drawUid (slices, exclude, random));
    entries.insert (entries.begin(), std::move (newPick));
}

juce::int64 PickHistory::drawUid (const juce::Array<SliceRecord>& slices, bool exclude, PatternRandom& random) const
{
    auto uid = slices.getReference (random.next() % slices.size()).uid;
    for (int tries = 0; exclude && inLastTwo (uid) && tries < maxRedraws; ++tries)
        uid = slices.getReference (random.next() % slices.size()).uid;
    return uid;
}

bool PickHistory::inLastTwo (juce::int64 uid) const
{
    const auto holds = [uid] (const UidList& entry) { return std::find (entry.begin(), entry.end(), uid) != entry.end(); };
    return holds (entries[1]) || holds (entries[0]);
}

void PickHistory::computeOpacities (const juce::Array<SliceRecord>& slices, int depth, float fadeLevel, float sustain, float release,
                                    std::vector<float>& out) const
{
    out.clear();
    // With depth 3 before the first pick, the history holds only its one empty entry, so the list
    // stays empty.
    if (depth < 1 || entries.size() < static_cast<size_t> (depth))
        return;

    for (const auto& slice : slices)
    {
        float opacity = 0.0f;
        for (int i = 0; i < depth; ++i)
        {
            const auto& entry = entries[static_cast<size_t> (i)];
            if (std::find (entry.begin(), entry.end(), slice.uid) == entry.end())
                continue;
            const bool fading = (sustain < release && i == depth - 1) || (sustain > release && i == 0);
            opacity = fading ? fadeLevel : 1.0f;
        }
        // The slice's opacity is repeated once per vertex, which keeps the list in line with the
        // mesh's vertices.
        out.insert (out.end(), static_cast<size_t> (std::max (0, slice.pointCount)), opacity);
    }
}
} // namespace vantor
