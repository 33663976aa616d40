#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace vantor
{
/** A named selection of screens and slices, read from a "view" tree of the document. A view
    shows a slice when both the slice's id is in `slices` and its screen's id is in `screens`. */
struct View
{
    juce::int64 id = 0;
    juce::String name;
    juce::Array<juce::int64> screens;
    juce::Array<juce::int64> slices;
    bool active = true;
    bool visible = false;
    juce::Array<juce::int64> folded;

    /** Reads a "view" tree; missing values read as the defaults above. */
    static View fromValueTree (const juce::ValueTree& view);

    /** What is answered when no view has an id or no view is active: no id, no name, empty
        lists, active and visible. */
    static View none();

    /** The "id" of every child of a list ("screens", "slices", "folded"), in order, as 64-bit
        integers whether stored as text or as numbers; empty for an invalid tree. */
    static juce::Array<juce::int64> readIds (const juce::ValueTree& list);
};
} // namespace vantor
