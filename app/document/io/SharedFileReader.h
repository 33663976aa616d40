#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** Reads a whole file that another process may replace at any moment. On Windows the file is
    opened with every share mode, so a writer that renames a new file over it is not refused
    while the read is under way (JUCE's own streams would make that replacement fail); POSIX
    never blocks a rename. */
class SharedFileReader
{
public:
    enum class Outcome
    {
        notOpened, ///< missing, a folder, or locked: worth trying again later
        rejected,  ///< opened, but empty, larger than allowed, or shorter than its size said
        read       ///< bytes holds the whole file
    };

    struct Result
    {
        Outcome outcome = Outcome::notOpened;
        juce::MemoryBlock bytes;
    };

    /** Reads the file when it holds between 1 and maxSize bytes. */
    static Result read (const juce::File& file, juce::int64 maxSize);
};
} // namespace vantor
