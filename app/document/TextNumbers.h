#pragma once

#include <juce_core/juce_core.h>

/** Integer reading with the rules of the C library's atol, independent of the width of `long`:
    leading blanks are skipped, an optional sign is taken, then digits up to the first other
    character; text without digits reads as 0. Values beyond 64 bits saturate. */
struct TextNumbers
{
    static juce::int64 parseLeadingInt64 (juce::StringRef text);
    static int parseLeadingInt (juce::StringRef text);
};
