#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace vantor
{
/** The border positions of a pattern grid, in composition pixels, in stored order. Column i lies
    between x borders i and i + 1, row j between y borders j and j + 1. Stored as a sequence's
    "grid" child. */
struct GridBorders
{
    juce::Array<int> x;
    juce::Array<int> y;

    /** The "grid" tree: one "Border" child per border, every x border first, then every y. */
    juce::ValueTree toValueTree() const;

    /** Reads a "grid" tree: every child whatever its type; an "axis" of "x" adds its "value" to
        x, any other axis to y; a value already in that list is skipped. */
    static GridBorders fromValueTree (const juce::ValueTree& tree);

    /** The positions in their order, each only at its first occurrence. */
    static juce::Array<int> withoutRepeats (const juce::Array<int>& positions);
};
} // namespace vantor
