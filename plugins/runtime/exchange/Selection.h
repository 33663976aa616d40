#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vantor
{
/** The record a list parameter's value picks: the key ("uid" of a sequence, "id" of a view) of
    the record at that position of the choices the instance offered last, and the position.

    A watcher may publish a list again at any moment, also between a frame's offer of the choices
    and its read of the records, so a read finds the selected record by its key in whatever list
    it holds rather than by the position. */
struct Selection
{
    /** None when the value picked no record of the choices (before any offer, or out of range). */
    std::optional<juce::int64> key;
    int position = -1;

    /** The record at this position of whatever list is read. */
    static Selection at (int position) { return { std::nullopt, position }; }

    /** Where the selected record is in a list of `size` records whose keys `keyAt` gives: at its
        own position when the record there has its key (also when keys repeat), else the last
        record with its key (where the next offer moves the selection to). A record no longer in
        the list leaves the position, as the next offer does. */
    template <typename KeyAt>
    int positionIn (int size, KeyAt keyAt) const
    {
        if (! key.has_value() || (juce::isPositiveAndBelow (position, size) && keyAt (position) == *key))
            return position;
        for (int index = size; --index >= 0;)
            if (keyAt (index) == *key)
                return index;
        return position;
    }

    bool operator== (const Selection& other) const { return key == other.key && position == other.position; }
    bool operator!= (const Selection& other) const { return ! operator== (other); }
};
} // namespace vantor
