#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

namespace vantor
{
/** One region of the composition and the region of its screen's output it is mapped to, as the
    media server's output setup describes it. Copied by value. */
struct Slice
{
    juce::String name;
    juce::int64 uniqueId = 0;
    bool enabled = true;
    int flip = 0;            // read from the setup; not stored in the document
    juce::String fixture;    // read from the setup; not stored in the document
    juce::Path inputRect;
    float inputOrientation = 0.0f;
    juce::Path mask;
    juce::Path output;
    float outputOrientation = 0.0f;

    /** The mask when the slice has one, otherwise the input rectangle. */
    const juce::Path& getOutline() const;

    /** The bounds of getOutline, without copying the path. */
    juce::Rectangle<float> getOutlineBounds() const;

    /** The centre of the input rectangle's bounds (the mask does not move it). */
    juce::Point<float> getCentre() const;

    /** The "slice" tree stored under a "screen" of the document. */
    juce::ValueTree toValueTree() const;

    /** The same tree, and in `asStored` exactly what fromValueTree reads of it, made without
        reading the outlines' text back. */
    juce::ValueTree toValueTree (Slice& asStored) const;

    /** Reads a "slice" tree; missing values read as defaults. */
    static Slice fromValueTree (const juce::ValueTree& tree);

private:
    juce::ValueTree makeTree (Slice* asStored) const;
};
} // namespace vantor
