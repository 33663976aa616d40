#pragma once

#include <juce_core/juce_core.h>

/** Sets a file's modification time to the millisecond, as the watchers read it (FileTimes).
    The standard library cannot be trusted with this: MinGW's sets whole seconds only. */
struct TestFileTimes
{
    static bool setModificationTimeMs (const juce::File& file, juce::int64 milliseconds);
};
