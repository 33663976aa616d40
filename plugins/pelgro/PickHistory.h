#pragma once

#include "exchange/SliceRecord.h"
#include "pattern/PatternRandom.h"

#include <vector>

namespace vantor
{
/** The random flasher's picks, newest first: each pick a list of slice uids.

    It starts with one empty entry. Every pick first trims or pads the history to keptPicks
    entries and then puts the new pick in front, so after the first pick it holds keptPicks + 1.
    A pick holds 1 to h − 1 slices (h = largestPick), and avoids the slices of the two previous
    picks while those hold fewer uids than the view has slices. */
class PickHistory
{
public:
    using UidList = std::vector<juce::int64>;

    static constexpr size_t keptPicks = 7;
    static constexpr int pickLimit = 8;
    /** A redraw that keeps hitting excluded slices gives up after this many tries and keeps the
        last draw, so no sequence of numbers can hold the frame. */
    static constexpr int maxRedraws = 10000;

    PickHistory();

    /** Makes one pick from the slices (nothing is inserted when there are none). */
    void pick (const juce::Array<SliceRecord>& slices, float maxSlices, PatternRandom& random);

    /** h = min (ceil (maxSlices · n · 0.5), 8) for n slices. */
    static int largestPick (float maxSlices, int sliceCount);

    /** One opacity per vertex of the slices (each slice's pointCount times): the history entries
        0 … depth − 1 are visited newest first and the oldest that holds a slice decides; it
        lights it at 1, or at fadeLevel when it is the oldest shown entry and sustain < release,
        or the newest and sustain > release. Empty when the history is shorter than depth. */
    void computeOpacities (const juce::Array<SliceRecord>& slices, int depth, float fadeLevel, float sustain, float release,
                           std::vector<float>& out) const;

    const std::vector<UidList>& getEntries() const { return entries; }

private:
    juce::int64 drawUid (const juce::Array<SliceRecord>& slices, bool exclude, PatternRandom& random) const;
    bool inLastTwo (juce::int64 uid) const;

    std::vector<UidList> entries;
};
} // namespace vantor
