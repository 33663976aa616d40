#pragma once

#include "io/ValueTreeStreamWalker.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vantor
{
/** Reads JUCE's binary ValueTree stream form (ValueTree::writeToStream) from bytes that came
    from outside: a damaged or hostile file must never make the reader allocate without bound,
    recurse without bound or read past its input.

    A valid stream gives exactly the tree ValueTree::readFromStream gives. Every count is checked
    against the bytes that remain before anything is allocated, nesting is capped, and any
    damage (a truncated stream, an impossible count, an unknown value marker, trailing bytes
    that do not belong to the tree) makes the whole result invalid: a corrupt file is treated as
    no tree rather than as part of one. */
class BoundedValueTreeReader
{
public:
    /** The deepest nesting of trees (and of arrays inside property values) that is accepted. */
    static constexpr int maxDepth = ValueTreeStreamWalker::maxDepth;

    /** Reads one tree from the bytes; an invalid tree when they do not hold exactly one. */
    static juce::ValueTree read (const void* data, size_t numBytes);

    /** Reads one tree from a file of at most `maxFileSize` bytes; an invalid tree when the file
        is missing, larger, unreadable or damaged. */
    static juce::ValueTree readFile (const juce::File& file, juce::int64 maxFileSize = defaultMaxFileSize);

    static constexpr juce::int64 defaultMaxFileSize = juce::int64 (512) * 1024 * 1024;
};
} // namespace vantor
