#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vantor
{
/** A set of ids to look up: one open-addressed table, made from a list of thousands of ids or
    grown id by id, without the allocation per element a standard hash set pays; each look-up a
    probe or two. */
class IdLookup
{
public:
    IdLookup() = default;
    explicit IdLookup (const juce::Array<juce::int64>& ids);

    bool contains (juce::int64 id) const;

    /** 1 when the id is in the set, else 0 (as for a standard set). */
    size_t count (juce::int64 id) const { return contains (id) ? 1 : 0; }

    /** Adds the id; false when the set held it already (as for a standard set). */
    bool insert (juce::int64 id);

private:
    size_t slotOf (juce::int64 id) const noexcept;
    void rehash (size_t capacity);

    // An empty slot holds `vacant`; the id that equals it is noted apart.
    static constexpr juce::int64 vacant = 0;
    std::vector<juce::int64> slots;
    size_t mask = 0;
    size_t stored = 0;
    bool holdsVacant = false;
};
} // namespace vantor
