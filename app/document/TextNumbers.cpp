/*
 * Parses a leading signed decimal integer the way atol does, saturating instead of overflowing.
 */
#include "TextNumbers.h"

#include <limits>

juce::int64 TextNumbers::parseLeadingInt64 (juce::StringRef text)
{
    auto p = text.text;

    while (! p.isEmpty() && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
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
        // Comparing against max/10 first keeps magnitude * 10 from wrapping. Once saturated, the
        // remaining digits are still consumed but ignored.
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
        // A negative magnitude may reach one past the int64 maximum: "-9223372036854775808" must
        // give exactly the minimum, which negating after a signed cast would overflow.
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
    // Clamps rather than truncates, so "3000000000" reads as 2147483647.
    return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max(), value));
}
