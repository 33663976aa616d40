#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace vantor
{
/** Strict UTF-8 for text from outside that JUCE will decode. */
struct Utf8Text
{
    /** Whether the bytes are UTF-8 that JUCE decodes without reading past them and as what they
        say: every sequence complete, no overlong forms, nothing above U+10FFFF. Text that JUCE
        wrote always passes. JUCE itself accepts overlong forms and decodes them to the ASCII
        they stand for, so a reader that checks markup byte by byte must refuse them; and its
        string operations step past the end of a broken sequence. */
    static bool isWellFormed (const void* bytes, size_t length) noexcept;
};
} // namespace vantor
