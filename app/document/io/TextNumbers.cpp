#include "io/TextNumbers.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string>

namespace vantor
{
namespace
{
bool isBlank (juce::juce_wchar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

// Nine digits stay below 2^31 even with the digits JUCE adds for a long mantissa.
constexpr size_t maxExponentDigits = 9;

/** Where the digits of an exponent start when the text at `e` begins one ("e", "E", then an
    optional sign), or nullptr. */
const char* exponentDigits (const char* e)
{
    if (*e != 'e' && *e != 'E')
        return nullptr;
    const char* p = e + 1;
    if (*p == '+' || *p == '-')
        ++p;
    return isDigit (*p) ? p : nullptr;
}

/** The end of the digit run from `digits` and whether it holds more significant digits than an
    int exponent can take. */
const char* endOfRun (const char* digits, bool& tooLong)
{
    const char* p = digits;
    while (*p == '0')
        ++p;
    const char* significant = p;
    while (isDigit (*p))
        ++p;
    tooLong = static_cast<size_t> (p - significant) > maxExponentDigits;
    return p;
}
} // namespace

juce::int64 TextNumbers::parseLeadingInt64 (juce::StringRef text)
{
    const auto* start = text.text.getAddress();
    return parseLeadingInt64 (start, start + std::strlen (start));
}

juce::int64 TextNumbers::parseLeadingInt64 (const char* start, const char* end)
{
    // Blanks, signs and digits are all ASCII: no byte of a longer UTF-8 character is one of them.
    auto p = start;
    while (p != end && isBlank (static_cast<unsigned char> (*p)))
        ++p;

    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
        negative = (*p++ == '-');

    constexpr auto limit = std::numeric_limits<juce::uint64>::max() / 10;
    juce::uint64 magnitude = 0;
    bool saturated = false;

    while (p != end && isDigit (*p))
    {
        const auto digit = static_cast<juce::uint64> (*p++ - '0');
        if (magnitude > limit || magnitude * 10 > std::numeric_limits<juce::uint64>::max() - digit)
            saturated = true;
        else
            magnitude = magnitude * 10 + digit;
    }

    constexpr auto maxPositive = static_cast<juce::uint64> (std::numeric_limits<juce::int64>::max());
    if (negative)
    {
        if (saturated || magnitude > maxPositive + 1)
            return std::numeric_limits<juce::int64>::min();
        return magnitude == maxPositive + 1 ? std::numeric_limits<juce::int64>::min()
                                            : -static_cast<juce::int64> (magnitude);
    }

    if (saturated || magnitude > maxPositive)
        return std::numeric_limits<juce::int64>::max();
    return static_cast<juce::int64> (magnitude);
}

int TextNumbers::parseLeadingInt (juce::StringRef text)
{
    const auto value = parseLeadingInt64 (text);
    return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max(), value));
}

double TextNumbers::parseLeadingDouble (juce::StringRef text)
{
    const char* p = text.text.getAddress();
    while (isBlank (static_cast<unsigned char> (*p)))
        ++p;

    // from_chars takes a minus sign but no plus sign; "+-1" is no number.
    if (*p == '+' && *++p == '-')
        return 0.0;

    double value = 0.0;
    const auto result = std::from_chars (p, p + std::strlen (p), value);
    return result.ec == std::errc() ? value : 0.0;
}
juce::String TextNumbers::withBoundedExponents (const juce::String& text)
{
    const char* const start = text.toRawUTF8();
    std::string bounded;
    const char* copiedUpTo = start;
    for (const char* p = start; *p != 0; ++p)
    {
        const char* digits = exponentDigits (p);
        if (digits == nullptr)
            continue;
        bool tooLong = false;
        const char* end = endOfRun (digits, tooLong);
        if (tooLong)
        {
            bounded.append (copiedUpTo, digits);
            bounded.append (maxExponentDigits, '9');
            copiedUpTo = end;
        }
        p = end - 1;
    }
    if (copiedUpTo == start)
        return text;
    bounded.append (copiedUpTo);
    return juce::String::fromUTF8 (bounded.data(), static_cast<int> (bounded.size()));
}

double TextNumbers::doubleOf (const juce::var& value)
{
    if (! value.isString())
        return static_cast<double> (value);
    return withBoundedExponents (value.toString()).getDoubleValue();
}

float TextNumbers::floatOf (const juce::var& value)
{
    return static_cast<float> (doubleOf (value));
}

juce::String TextNumbers::withThousandsSeparators (juce::int64 value)
{
    const auto digits = juce::String (value).trimCharactersAtStart ("-");
    juce::String grouped;
    for (int end = digits.length(); end > 0; end -= 3)
        grouped = (end > 3 ? "," : "") + digits.substring (juce::jmax (0, end - 3), end) + grouped;
    return (value < 0 ? "-" : "") + grouped;
}
} // namespace vantor
