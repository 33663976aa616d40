#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** A new identity for a sequence or a view: the 64-bit hash of the hexadecimal text of a fresh
    random UUID. Never compared with existing values; it may be negative. */
juce::int64 createUid();
} // namespace vantor
