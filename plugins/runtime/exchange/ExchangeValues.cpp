/*
 * Converts the exchange files' property values into text, integers and floats whatever type they
 * arrive in. The integer readers form a chain: intFromValue uses int64FromValue, which hands
 * anything not a number to int64FromText, which parses the value's text.
 */
#include "exchange/ExchangeValues.h"

#include "io/TextNumbers.h"

#include <cmath>
#include <limits>

namespace vantor
{
juce::String ExchangeValues::textOf (const juce::var& value)
{
    if (value.isDouble() && std::isnan (static_cast<double> (value)))
        return {};
    return value.toString();
}

juce::int64 ExchangeValues::int64FromText (const juce::var& value)
{
    // The text of an integer, a bool or nothing reads back as the value itself (nothing as 0):
    // the ids of a large file skip the text.
    if (value.isVoid())
        return 0;
    // An int, int64 or bool is taken directly, with no text made; a bool reads as 0 or 1.
    if (value.isInt() || value.isInt64() || value.isBool())
        return static_cast<juce::int64> (value);
    return TextNumbers::parseLeadingInt64 (textOf (value));
}

juce::int64 ExchangeValues::int64FromValue (const juce::var& value)
{
    if (value.isInt() || value.isInt64() || value.isBool())
        return static_cast<juce::int64> (value);
    if (value.isDouble())
    {
        const double number = value;
        if (std::isnan (number))
            return 0;
        // Clamping to ±9.2e18 keeps the cast inside the int64 range: 1e20 reads as
        // 9200000000000000000.
        return static_cast<juce::int64> (juce::jlimit (-9.2e18, 9.2e18, number));
    }
    return int64FromText (value);
}

int ExchangeValues::intFromValue (const juce::var& value)
{
    const auto wide = value.isString() ? TextNumbers::parseLeadingInt64 (value.toString()) : int64FromValue (value);
    // A wide result is clamped rather than wrapped: the text "3000000000" reads as 2147483647.
    return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), wide));
}

float ExchangeValues::finiteFloat (const juce::var& value)
{
    const auto number = static_cast<float> (TextNumbers::doubleOf (value));
    // Infinity and NaN both read as 0.
    return std::isfinite (number) ? number : 0.0f;
}
} // namespace vantor
