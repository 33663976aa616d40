#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantor
{
/** Writes a path as text exactly as juce::Path::toString does (every coordinate rounded to three
    decimals, trailing zeros dropped), several times faster: importing a large output setup turns
    thousands of outlines into text, and Path::toString builds a string per coordinate. */
struct PathTextWriter
{
    static juce::String write (const juce::Path& path);

    /** The same text, and in `asRead` the path PathTextReader::read makes of that text, built
        from the rounded coordinates as they are written rather than by reading the text back. */
    static juce::String write (const juce::Path& path, juce::Path& asRead);
};
} // namespace vantor
