#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vantor
{
/** A fixed set of ids to look up, kept as one sorted block: made from a list of thousands of ids
    at the cost of a sort, without the allocation per element a hash set pays. */
class IdLookup
{
public:
    IdLookup() = default;
    explicit IdLookup (const juce::Array<juce::int64>& ids);

    bool contains (juce::int64 id) const;

    /** 1 when the id is in the set, else 0 (as for a standard set). */
    size_t count (juce::int64 id) const { return contains (id) ? 1 : 0; }

private:
    std::vector<juce::int64> sorted;
};
} // namespace vantor
