/*
 * Builds a flat table that maps each uid to its position, then finds a uid by hashing it to a slot
 * and probing the following slots until it meets the uid or an empty slot.
 */
#include "exchange/UidIndex.h"

namespace vantor
{
UidIndex::UidIndex (const std::vector<juce::int64>& uids) : keys (uids)
{
    if (keys.empty())
        return;

    // The table takes the smallest power of two of at least twice the key count, so it is at most
    // half full and every probe ends at an empty slot: 3 keys give bits 3, which is 8 slots.
    int bits = 1;
    while ((size_t (1) << bits) < keys.size() * 2)
        ++bits;
    shift = 64 - bits;
    slots.assign (size_t (1) << bits, 0);

    const auto mask = slots.size() - 1;
    for (size_t position = 0; position < keys.size(); ++position)
    {
        auto slot = slotOf (keys[position]);
        while (slots[slot] != 0)
            slot = (slot + 1) & mask;
        slots[slot] = static_cast<int> (position) + 1;
    }
}

size_t UidIndex::slotOf (juce::int64 uid) const
{
    // Fibonacci hashing: the top bits of the product spread runs of nearby uids over the table.
    return static_cast<size_t> ((static_cast<juce::uint64> (uid) * 0x9e3779b97f4a7c15ull) >> shift);
}

int UidIndex::positionOf (juce::int64 uid) const
{
    if (slots.empty())
        return -1;

    const auto mask = slots.size() - 1;
    for (auto slot = slotOf (uid);; slot = (slot + 1) & mask)
    {
        const int entry = slots[slot];
        if (entry == 0)
            return -1;
        if (keys[static_cast<size_t> (entry - 1)] == uid)
            return entry - 1;
    }
}
} // namespace vantor
