#include "model/IdLookup.h"

#include <algorithm>

namespace vantor
{
IdLookup::IdLookup (const juce::Array<juce::int64>& ids)
    : sorted (ids.begin(), ids.end())
{
    std::sort (sorted.begin(), sorted.end());
}

bool IdLookup::contains (juce::int64 id) const
{
    return std::binary_search (sorted.begin(), sorted.end(), id);
}
} // namespace vantor
