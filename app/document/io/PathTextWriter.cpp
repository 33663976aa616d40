#include "io/PathTextWriter.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace vantor
{
namespace
{
/** Appends the coordinate as "%.3f" would print it, then drops trailing zeros and a trailing
    point the way Path::toString does. */
void appendCoordinate (std::string& text, float value)
{
    // A float times 1000 is exact in a double, so the rounding to three decimals below is made on
    // the exact value, halves to even, as printf rounds.
    const auto scaled = std::abs ((double) value) * 1000.0;
    char buffer[64];
    int length = 0;

    if (std::isfinite (scaled) && scaled < 9.0e15)
    {
        auto whole = std::floor (scaled);
        const auto fraction = scaled - whole;
        if (fraction > 0.5 || (fraction == 0.5 && std::fmod (whole, 2.0) != 0.0))
            whole += 1.0;

        const auto thousandths = (unsigned long long) whole;
        length = std::snprintf (buffer, sizeof (buffer), "%s%llu.%03llu", std::signbit (value) ? "-" : "",
                                thousandths / 1000, thousandths % 1000);
    }
    else
    {
        length = std::snprintf (buffer, sizeof (buffer), "%.3f", (double) value);
    }

    std::string coordinate (buffer, (size_t) juce::jmax (0, length));
    while (coordinate.size() > 1 && coordinate.back() == '0')
        coordinate.pop_back();
    if (! coordinate.empty() && coordinate.back() == '.')
        coordinate.pop_back();

    if (! text.empty())
        text += ' ';
    text += coordinate;
}
} // namespace

juce::String PathTextWriter::write (const juce::Path& path)
{
    std::string text;
    text.reserve (256);
    if (! path.isUsingNonZeroWinding())
        text += 'a';

    char lastMarker = 0;
    juce::Path::Iterator element (path);
    while (element.next())
    {
        char marker = 'z';
        int numPoints = 0;
        switch (element.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: marker = 'm'; numPoints = 1; break;
            case juce::Path::Iterator::lineTo:          marker = 'l'; numPoints = 1; break;
            case juce::Path::Iterator::quadraticTo:     marker = 'q'; numPoints = 2; break;
            case juce::Path::Iterator::cubicTo:         marker = 'c'; numPoints = 3; break;
            case juce::Path::Iterator::closePath:       break;
        }

        if (marker != lastMarker)
        {
            if (! text.empty())
                text += ' ';
            text += marker;
            lastMarker = marker;
        }

        const float coordinates[] = { element.x1, element.y1, element.x2, element.y2, element.x3, element.y3 };
        for (int i = 0; i < numPoints * 2; ++i)
            appendCoordinate (text, coordinates[i]);
    }
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}
} // namespace vantor
