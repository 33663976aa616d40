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
        /** With Outcome::read, the file's size: the first bytes of the storage hold the file. */
        size_t numBytes = 0;
    };

    /** Reads the file when it holds between 1 and maxSize bytes into the start of `storage`,
        which only ever grows. A caller that reads a file again and again passes the same block,
        so that a large file is read into memory already in use rather than into fresh pages
        (which some systems make cost as much as parsing the bytes). */
    static Result read (const juce::File& file, juce::int64 maxSize, juce::MemoryBlock& storage);
};
} // namespace vantor
