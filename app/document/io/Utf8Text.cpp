/*
 * Checks bytes strictly as UTF-8, skipping runs of eight ASCII bytes at a time and otherwise
 * checking each sequence from its lead byte.
 */
#include "io/Utf8Text.h"

#include <cstring>

namespace vantor
{
bool Utf8Text::isWellFormed (const void* bytes, size_t length) noexcept
{
    const auto* text = static_cast<const juce::uint8*> (bytes);
    for (size_t i = 0; i < length;)
    {
        // Outside text is mostly ASCII: take it eight bytes at a time.
        juce::uint64 word;
        // The mask tests the high bit of all eight bytes at once.
        if (length - i >= 8 && (std::memcpy (&word, text + i, 8), (word & 0x8080808080808080ull) == 0))
        {
            i += 8;
            continue;
        }

        const auto lead = text[i];
        if (lead < 0x80) { ++i; continue; }

        size_t extra;
        juce::uint8 low = 0x80, high = 0xbf; // allowed range of the first continuation byte
        if (lead >= 0xc2 && lead <= 0xdf)      extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef) { extra = 2; if (lead == 0xe0) low = 0xa0; }
        else if (lead >= 0xf0 && lead <= 0xf4) { extra = 3; if (lead == 0xf0) low = 0x90; if (lead == 0xf4) high = 0x8f; }
        else return false;

        // The check fails when the sequence would run past the end.
        if (length - i <= extra || text[i + 1] < low || text[i + 1] > high)
            return false;
        for (size_t k = 2; k <= extra; ++k)
            if ((text[i + k] & 0xc0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}
} // namespace vantor
