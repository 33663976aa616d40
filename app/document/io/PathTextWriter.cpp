#include "io/PathTextWriter.h"

#include "io/PathTextReader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vantor
{
namespace
{
constexpr std::uint64_t integerPowersOfTen[] = { 1, 10, 100, 1000 };

/** The magnitude of the coordinate in thousandths, rounded as "%.3f" rounds; false for values
    beyond what a 64-bit count of thousandths holds exactly in a double. */
bool toThousandths (float value, std::uint64_t& thousandths)
{
    // A float times 1000 is exact in a double, so the rounding is made on the exact value,
    // halves to even, as printf rounds.
    const auto scaled = std::abs (static_cast<double> (value)) * 1000.0;
    if (! std::isfinite (scaled) || scaled >= 9.0e15)
        return false;

    auto whole = std::floor (scaled);
    const auto fraction = scaled - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod (whole, 2.0) != 0.0))
        whole += 1.0;
    thousandths = static_cast<std::uint64_t> (whole);
    return true;
}

/** Appends the decimal digits of the number; returns how many. */
int appendDigits (std::string& text, std::uint64_t number)
{
    char reversed[20];
    int count = 0;
    do
    {
        reversed[count++] = static_cast<char> ('0' + number % 10);
        number /= 10;
    } while (number != 0);

    for (int i = count; --i >= 0;)
        text += reversed[i];
    return count;
}

/** The text of one path and, when asked for, the path its reading gives. */
class PathText
{
public:
    explicit PathText (juce::Path* asReadTarget) : asRead (asReadTarget) {}

    void write (const juce::Path& path)
    {
        text.reserve (256);
        if (! path.isUsingNonZeroWinding())
        {
            text += 'a';
            if (asRead != nullptr)
                asRead->setUsingNonZeroWinding (false);
        }

        char lastMarker = 0;
        juce::Path::Iterator element (path);
        while (element.next())
            writeElement (element, lastMarker);
    }

    juce::String takeText()
    {
        auto result = juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
        // Text the fast reader hands on to JUCE is read back the way the reader reads it.
        if (asRead != nullptr && ! asReadKnown)
            *asRead = PathTextReader::read (result);
        return result;
    }

private:
    void writeElement (const juce::Path::Iterator& element, char& lastMarker)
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
            separate();
            text += marker;
            lastMarker = marker;
        }

        const float coordinates[] = { element.x1, element.y1, element.x2, element.y2, element.x3, element.y3 };
        float read[6] {};
        for (int i = 0; i < numPoints * 2; ++i)
            read[i] = appendCoordinate (coordinates[i]);

        if (asRead != nullptr && asReadKnown)
            addElement (marker, read);
    }

    void addElement (char marker, const float (&v)[6]) const
    {
        switch (marker)
        {
            case 'm': asRead->startNewSubPath (v[0], v[1]); break;
            case 'l': asRead->lineTo (v[0], v[1]); break;
            case 'q': asRead->quadraticTo (v[0], v[1], v[2], v[3]); break;
            case 'c': asRead->cubicTo (v[0], v[1], v[2], v[3], v[4], v[5]); break;
            default:  asRead->closeSubPath(); break;
        }
    }

    void separate()
    {
        if (! text.empty())
            text += ' ';
    }

    /** Appends the coordinate as "%.3f" prints it with trailing zeros and a trailing point
        dropped, the way Path::toString writes it; returns the value the reader makes of it. */
    float appendCoordinate (float value)
    {
        separate();
        std::uint64_t thousandths = 0;
        if (! toThousandths (value, thousandths))
        {
            appendRare (value);
            return 0.0f;
        }

        const bool negative = std::signbit (value);
        if (negative)
            text += '-';
        const int wholeDigits = appendDigits (text, thousandths / 1000);

        int decimals = 3;
        while (decimals > 0 && thousandths % integerPowersOfTen[4 - decimals] == 0)
            --decimals;
        const auto digits = thousandths / integerPowersOfTen[3 - decimals];
        if (decimals > 0)
        {
            text += '.';
            const auto fraction = digits % integerPowersOfTen[decimals];
            for (int i = decimals; --i >= 0;)
                text += static_cast<char> ('0' + (fraction / integerPowersOfTen[i]) % 10);
        }

        if (wholeDigits + decimals > PathTextReader::maxDigits)
            asReadKnown = false;
        return PathTextReader::decimalValue (negative, digits, decimals);
    }

    /** Infinities, NaNs and magnitudes beyond 9e12, through printf itself. */
    void appendRare (float value)
    {
        char buffer[64];
        const int length = std::snprintf (buffer, sizeof (buffer), "%.3f", static_cast<double> (value));
        std::string coordinate (buffer, static_cast<size_t> (juce::jmax (0, length)));
        while (coordinate.size() > 1 && coordinate.back() == '0')
            coordinate.pop_back();
        if (! coordinate.empty() && coordinate.back() == '.')
            coordinate.pop_back();
        text += coordinate;
        asReadKnown = false;
    }

    std::string text;
    juce::Path* asRead;
    bool asReadKnown = true;
};
} // namespace

juce::String PathTextWriter::write (const juce::Path& path)
{
    PathText text (nullptr);
    text.write (path);
    return text.takeText();
}

juce::String PathTextWriter::write (const juce::Path& path, juce::Path& asRead)
{
    asRead = {};
    PathText text (&asRead);
    text.write (path);
    return text.takeText();
}
} // namespace vantor
