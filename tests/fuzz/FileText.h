#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

/** A fuzz input as the text the program reads from a file of those bytes: the readers hand JUCE
    the bytes followed by a zero byte, which JUCE's decoding relies on (it reads one byte past
    bytes that hold nothing but a byte-order mark). */
struct FileText
{
    static juce::String of (const std::uint8_t* data, std::size_t size)
    {
        std::vector<char> bytes (data, data + size);
        bytes.push_back (0);
        return juce::String::createStringFromData (bytes.data(), static_cast<int> (size));
    }
};
