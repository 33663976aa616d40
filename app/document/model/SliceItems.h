#pragma once

#include "setup/Screen.h"

#include <juce_data_structures/juce_data_structures.h>

#include <utility>
#include <vector>

namespace vantor
{
/** The "item" trees a view's slice list holds, one per slice of a setup, made ahead: a view that
    takes a whole new setup of a hundred thousand slices would otherwise make them all on the
    message thread. Made from screens no other thread changes, on any thread; used on the one
    thread it was handed to.

    Each prepared item is handed out once; an id without one left is given a new item. */
class SliceItems
{
public:
    /** Nothing prepared: every item is made when asked for. */
    SliceItems() = default;

    /** An item for each slice of these screens. */
    explicit SliceItems (const juce::Array<Screen>& screens);

    /** A list item for this id: {"id" = the id as decimal text}, without children. */
    static juce::ValueTree make (juce::int64 id);

    /** The prepared item for this id when one is left, else a new one. */
    juce::ValueTree take (juce::int64 id);

private:
    // Sorted by id, so one block holds them and a look-up is a binary search.
    std::vector<std::pair<juce::int64, juce::ValueTree>> prepared;
};
} // namespace vantor
