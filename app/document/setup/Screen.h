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

    /** Reads a "screen" tree; every child is read as a slice, whatever its type. */
    static Screen fromValueTree (const juce::ValueTree& tree);
};
} // namespace vantor
