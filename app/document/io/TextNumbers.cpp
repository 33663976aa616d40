#include "io/TextNumbers.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace vantor
{
namespace
{
bool isBlank (juce::juce_wchar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
} // namespace

juce::int64 TextNumbers::parseLeadingInt64 (juce::StringRef text)
{
    auto p = text.text;

    while (! p.isEmpty() && isBlank (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    constexpr auto limit = std::numeric_limits<juce::uint64>::max() / 10;
    juce::uint64 magnitude = 0;
    bool saturated = false;

    while (! p.isEmpty() && *p >= '0' && *p <= '9')
    {
        const auto digit = static_cast<juce::uint64> (p.getAndAdvance() - '0');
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
} // namespace vantor
