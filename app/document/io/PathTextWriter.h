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
};
} // namespace vantor
