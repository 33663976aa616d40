/*
 * Keeps a set of 64-bit ids in one flat vector with linear probing. Each slot holds an id or
 * vacant, and the id equal to vacant is kept in holdsVacant instead. The capacity is a power of
 * two at least twice the stored count, so mask stands in for a modulo and every probe run meets a
 * vacant slot, which is what ends contains. insert grows the table through rehash before it
 * probes; contains only reads.
 */
#include "model/IdLookup.h"

#include <utility>

namespace vantor
{
namespace
{
constexpr size_t smallestCapacity = 16;

/** At most half full, so a probe sequence ends soon. */
size_t capacityFor (size_t ids)
{
    auto capacity = smallestCapacity;
    // For 20 ids: 16 and 32 are both below 40, so the capacity is 64.
    while (capacity < ids * 2)
        capacity *= 2;
    return capacity;
}
} // namespace

IdLookup::IdLookup (const juce::Array<juce::int64>& ids)
{
    rehash (capacityFor (static_cast<size_t> (ids.size())));
    for (const auto id : ids)
        insert (id);
}

size_t IdLookup::slotOf (juce::int64 id) const noexcept
{
    // Fibonacci hashing spreads ids that differ only in their low bits (consecutive ids).
    return static_cast<size_t> ((static_cast<juce::uint64> (id) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

void IdLookup::rehash (size_t capacity)
{
    auto old = std::exchange (slots, std::vector<juce::int64> (capacity, vacant));
    mask = capacity - 1;
    stored = 0;
    for (const auto id : old)
        if (id != vacant)
            insert (id);
}

bool IdLookup::insert (juce::int64 id)
{
    if (id == vacant)
        return ! std::exchange (holdsVacant, true);
    if ((stored + 1) * 2 > slots.size())
        rehash (capacityFor (stored + 1));

    auto slot = slotOf (id);
    for (; slots[slot] != vacant; slot = (slot + 1) & mask)
        if (slots[slot] == id)
            return false;

    slots[slot] = id;
    ++stored;
    return true;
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
