#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vantor
{
/** A Windows icon file (.ico) holding one square image per size, each stored as PNG, the form
    Windows reads from Vista on (and the one it expects for the 256-pixel image). */
class IconFile
{
public:
    /** Adds an image; square, at most 256 pixels a side. False (and nothing added) otherwise. */
    bool add (const juce::Image& image);

    /** The whole file: the directory of images followed by their PNG data. */
    juce::MemoryBlock toBytes() const;

private:
    struct Entry
    {
        int size;
        juce::MemoryBlock png;
    };

    static constexpr int largestSize = 256;
    static constexpr int directoryHeaderBytes = 6;
    static constexpr int directoryEntryBytes = 16;

    void writeDirectory (juce::OutputStream& out) const;

    std::vector<Entry> entries;
};
} // namespace vantor
