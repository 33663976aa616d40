#include "model/IdLookup.h"

namespace vantor
{
IdLookup::IdLookup (const juce::Array<juce::int64>& ids)
{
    // At most half full, so a probe sequence ends soon.
    size_t capacity = 16;
    while (capacity < static_cast<size_t> (ids.size()) * 2)
        capacity *= 2;
    slots.assign (capacity, vacant);
    mask = capacity - 1;

    for (const auto id : ids)
    {
        if (id == vacant)
        {
            holdsVacant = true;
            continue;
        }
        auto slot = slotOf (id);
        while (slots[slot] != vacant && slots[slot] != id)
            slot = (slot + 1) & mask;
        slots[slot] = id;
    }
}

size_t IdLookup::slotOf (juce::int64 id) const noexcept
{
    // Fibonacci hashing spreads ids that differ only in their low bits (consecutive ids).
    return static_cast<size_t> ((static_cast<juce::uint64> (id) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

bool IdLookup::contains (juce::int64 id) const
{
    if (id == vacant)
        return holdsVacant;
    if (slots.empty())
        return false;

    for (auto slot = slotOf (id);; slot = (slot + 1) & mask)
    {
        if (slots[slot] == id)
            return true;
        if (slots[slot] == vacant)
            return false;
    }
}
} // namespace vantor
