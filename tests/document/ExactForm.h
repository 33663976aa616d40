#pragma once

#include "setup/Screen.h"

#include <cstring>
#include <string>

namespace vantor::test
{
/** A path as text that tells apart every bit of it: the winding rule, then each element's type
    and the bit patterns of its coordinates (so -0 and +0, or two NaNs, compare as they are). */
inline std::string exactForm (const juce::Path& path)
{
    std::string text = path.isUsingNonZeroWinding() ? "nonzero" : "evenodd";
    juce::Path::Iterator element (path);
    while (element.next())
    {
        text += " " + std::to_string (static_cast<int> (element.elementType));
        for (const float value : { element.x1, element.y1, element.x2, element.y2, element.x3, element.y3 })
        {
            std::uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            text += ":" + std::to_string (bits);
        }
    }
    return text;
}

/** Every field of a screen and its slices, paths and orientations to the bit. */
inline std::string exactForm (const Screen& screen)
{
    const auto bitsOf = [] (float value)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        return std::to_string (bits);
    };

    std::string text = std::to_string (screen.uniqueId) + "|" + screen.name.toStdString() + "|"
                       + std::to_string (screen.enabled) + "|" + std::to_string (screen.outputWidth) + "x"
                       + std::to_string (screen.outputHeight);
    for (const auto& slice : screen.slices)
        text += "\n" + std::to_string (slice.uniqueId) + "|" + slice.name.toStdString() + "|" + std::to_string (slice.enabled)
                + "|" + std::to_string (slice.flip) + "|" + slice.fixture.toStdString() + "|" + bitsOf (slice.inputOrientation)
                + "|" + bitsOf (slice.outputOrientation) + "|" + exactForm (slice.inputRect) + "|" + exactForm (slice.mask)
                + "|" + exactForm (slice.output);
    return text;
}
} // namespace vantor::test
