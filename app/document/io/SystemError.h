#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** The system's words for why its last call on this thread failed (errno on POSIX systems,
    GetLastError on Windows, with the error's number there), for messages that tell the user
    why a file could not be written. Read it right after the failed call: later calls may
    overwrite the reason. */
struct SystemError
{
    static juce::String describeLast();
};
} // namespace vantor
