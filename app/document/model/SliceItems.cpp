/*
 * Prepares one "item" tree per slice in a vector sorted by id, then hands them out through take
 * using a binary search. stable_sort keeps slices that share an id in screen order, so take gives
 * out their items in that order. A handed-out entry is left as an invalid tree and skipped on
 * later look-ups.
 */
#include "model/SliceItems.h"

#include "keys/DocumentIds.h"

#include <algorithm>

namespace vantor
{
namespace
{
bool idBefore (const std::pair<juce::int64, juce::ValueTree>& entry, juce::int64 id)
{
    return entry.first < id;
}
} // namespace

SliceItems::SliceItems (const juce::Array<Screen>& screens)
{
    size_t count = 0;
    for (const auto& screen : screens)
        count += static_cast<size_t> (screen.slices.size());
    // Counted first so the vector allocates only once.
    prepared.reserve (count);

    for (const auto& screen : screens)
        for (const auto& slice : screen.slices)
            prepared.emplace_back (slice.uniqueId, make (slice.uniqueId));

    std::stable_sort (prepared.begin(), prepared.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
}

juce::ValueTree SliceItems::make (juce::int64 id)
{
    // Id 42 gives {"id" = "42"}.
    return juce::ValueTree (DocumentIds::item, { { DocumentIds::id, juce::String (id) } });
}

juce::ValueTree SliceItems::take (juce::int64 id)
{
    // Of a slice named twice the items come in turn; one handed out is left behind invalid.
    for (auto found = std::lower_bound (prepared.begin(), prepared.end(), id, idBefore);
         found != prepared.end() && found->first == id; ++found)
        if (found->second.isValid())
            return std::exchange (found->second, {});
    return make (id);
}
} // namespace vantor
