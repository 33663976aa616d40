#include "io/PathTextReader.h"

#include "io/TextNumbers.h"

#include <cstdint>

namespace vantor
{
namespace
{
// A mantissa of at most 15 digits is exact in a double, and so is every power of ten up to 1e15:
// their quotient is then correctly rounded, as strtod's result is.
constexpr int maxDigits = PathTextReader::maxDigits;
#if JUCE_WINDOWS
constexpr bool runtimeReadsMinusAloneAsMinusZero = true;
#else
constexpr bool runtimeReadsMinusAloneAsMinusZero = false;
#endif

constexpr double exactPowersOfTen[maxDigits + 1] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };

bool isDecimalDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool endsToken (char c) noexcept
{
    return c == ' ' || c == 0;
}

/** A number as toString writes it: an optional minus, digits, optionally a point and digits. */
bool readNumber (const char*& text, float& value) noexcept
{
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;

    std::uint64_t mantissa = 0;
    int digits = 0, decimals = 0;
    for (; isDecimalDigit (*p); ++p, ++digits)
        mantissa = mantissa * 10 + static_cast<std::uint64_t> (*p - '0');
    if (digits == 0)
        return false;
    if (*p == '.')
    {
        for (++p; isDecimalDigit (*p); ++p, ++decimals)
            mantissa = mantissa * 10 + static_cast<std::uint64_t> (*p - '0');
        if (decimals == 0)
            return false;
    }
    if (digits + decimals > maxDigits || ! endsToken (*p))
        return false;

    value = PathTextReader::decimalValue (negative, mantissa, decimals);
    text = p;
    return true;
}

void skipSpaces (const char*& text) noexcept
{
    while (*text == ' ')
        ++text;
}

int valuesOf (char marker) noexcept
{
    switch (marker)
    {
        case 'm': case 'l': return 2;
        case 'q':           return 4;
        case 'c':           return 6;
        default:            return 0;
    }
}

bool isMarker (char c) noexcept
{
    return c == 'm' || c == 'l' || c == 'q' || c == 'c' || c == 'z' || c == 'a';
}

/** Room for every float the path will hold: one per token at most. */
int countTokens (const char* text) noexcept
{
    int spaces = 0;
    for (; *text != 0; ++text)
        spaces += *text == ' ' ? 1 : 0;
    return spaces + 1;
}
} // namespace

juce::Path PathTextReader::read (const juce::String& text)
{
    juce::Path path;
    if (! readCanonical (text.toRawUTF8(), path))
    {
        path = {};
        path.restoreFromString (TextNumbers::withBoundedExponents (text));
    }
    return path;
}

float PathTextReader::decimalValue (bool negative, std::uint64_t digits, int decimals) noexcept
{
    // Rounding to nearest is symmetric, so the sign can follow the division. JUCE drops the
    // leading zeros of the integer part before strtod, and glibc's strtod reads the "-" left of
    // "-0" as +0 (toString writes "-0" for small negative values), while "-0.0" reaches it as
    // "-.0", -0. The Windows C runtime keeps the sign of both.
    const double magnitude = static_cast<double> (digits) / exactPowersOfTen[decimals];
    const bool readsAsPlusZero = ! runtimeReadsMinusAloneAsMinusZero && digits == 0 && decimals == 0;
    return static_cast<float> (negative && ! readsAsPlusZero ? -magnitude : magnitude);
}

bool PathTextReader::readCanonical (const char* text, juce::Path& path)
{
    path.preallocateSpace (countTokens (text));

    // The same state machine as restoreFromString: a number token repeats the last marker,
    // which is 'm' until a marker appears.
    char marker = 'm';
    for (;;)
    {
        skipSpaces (text);
        if (*text == 0)
            return true;

        float values[6] {};
        int first = 0;
        if (isMarker (*text) && endsToken (text[1]))
        {
            const char token = *text++;
            if (token == 'a')
            {
                path.setUsingNonZeroWinding (false);
                continue;
            }
            marker = token;
        }
        else
        {
            // restoreFromString would read a number after "z" as a further "z": not toString's form.
            if (marker == 'z' || ! readNumber (text, values[0]))
                return false;
            first = 1;
        }

        for (int i = first; i < valuesOf (marker); ++i)
        {
            skipSpaces (text);
            if (! readNumber (text, values[i]))
                return false;
        }

        switch (marker)
        {
            case 'm': path.startNewSubPath (values[0], values[1]); break;
            case 'l': path.lineTo (values[0], values[1]); break;
            case 'q': path.quadraticTo (values[0], values[1], values[2], values[3]); break;
            case 'c': path.cubicTo (values[0], values[1], values[2], values[3], values[4], values[5]); break;
            default:  path.closeSubPath(); break;
        }
    }
}
} // namespace vantor
