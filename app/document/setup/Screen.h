#pragma once

#include "setup/Slice.h"

namespace vantor
{
/** One output of the media server's setup with its slices, owned by value. */
struct Screen
{
    juce::int64 uniqueId = 0;
    juce::String name;
    juce::Array<Slice> slices;
    bool enabled = true;
    int outputWidth = 0;
    int outputHeight = 0;

    /** The "screen" tree: properties, then one "slice" child per slice. */
    juce::ValueTree toValueTree() const;

    /** The same tree, and in `asStored` exactly what fromValueTree reads of it, made without
        reading the slices' outlines back from their text. */
    juce::ValueTree toValueTree (Screen& asStored) const;

    /** Reads a "screen" tree; every child is read as a slice, whatever its type. */
    static Screen fromValueTree (const juce::ValueTree& tree);

private:
    juce::ValueTree makeTree() const;
};
} // namespace vantor
