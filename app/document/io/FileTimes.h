#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** File modification times with millisecond precision. JUCE's getLastModificationTime has
    whole seconds on Linux, so two writes within one second would look the same to a watcher. */
struct FileTimes
{
    /** Milliseconds since 1970 of the file's last modification; 0 when it does not exist. */
    static juce::int64 getModificationTimeMs (const juce::File& file);
};
} // namespace vantor
