#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vantor
{
/** The uids of the known slices, each with a position (0 to size - 1), looked up in a flat table.

    The steps of a large sequences file name millions of ids, most of them perhaps of no slice:
    each costs one multiplication and a probe or two in contiguous memory, where a hash set of
    nodes would divide and follow a pointer per id. Immutable once made. */
class UidIndex
{
public:
    UidIndex() = default;
    /** The uids, each once; their positions are their places in this list. */
    explicit UidIndex (const std::vector<juce::int64>& uids);

    /** The position of the uid, or -1 when it is not one of them. */
    int positionOf (juce::int64 uid) const;
    int size() const { return static_cast<int> (keys.size()); }

private:
    size_t slotOf (juce::int64 uid) const;

    std::vector<juce::int64> keys;
    // Position + 1 of the uid in each slot, 0 for an empty one; open addressing with linear
    // probing in a power-of-two table at most half full.
    std::vector<int> slots;
    int shift = 64;
};
} // namespace vantor
