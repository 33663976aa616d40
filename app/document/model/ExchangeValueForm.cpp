#include "model/ExchangeValueForm.h"

#include "io/TextNumbers.h"
#include "keys/DocumentIds.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace vantor
{
namespace
{
/** The integer whose decimal text is exactly this text ("007", "+1", "-0" and " 1" are not). */
std::optional<juce::int64> exactInteger (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    const auto length = std::strlen (raw);

    juce::int64 number = 0;
    const auto [end, error] = std::from_chars (raw, raw + length, number);
    if (error != std::errc() || end != raw + length)
        return std::nullopt;

    char digits[24];
    const auto written = std::to_chars (digits, digits + sizeof (digits), number).ptr;
    if (static_cast<size_t> (written - digits) != length || std::memcmp (digits, raw, length) != 0)
        return std::nullopt;
    return number;
}

std::optional<juce::var> int64Of (const juce::String& text)
{
    if (const auto number = exactInteger (text))
        return juce::var (*number);
    return std::nullopt;
}

std::optional<juce::var> intOf (const juce::String& text)
{
    const auto number = exactInteger (text);
    if (number.has_value() && *number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max())
        return juce::var (static_cast<int> (*number));
    return std::nullopt;
}

/** Every reader takes a slice's rotation as a float, and a new document holds that float widened
    to a double. A text that is a decimal number and nothing else becomes the widening of the
    float the program reads it as (its own reading, not a correctly rounded one: the two part in
    the last bit for some long texts, and the plugins must draw what the program shows). The
    project's text of a widened float, whose digits tell that float apart, gives that very
    double back. */
std::optional<juce::var> widenedFloatOf (const juce::String& text)
{
    // Only the form of the text is checked here; its value is the program's reading of it.
    const auto* raw = text.toRawUTF8();
    const auto length = std::strlen (raw);
    double number = 0.0;
    const auto [end, error] = std::from_chars (raw, raw + length, number);
    if (error != std::errc() || end != raw + length)
        return std::nullopt;

    const auto single = TextNumbers::floatOf (text);
    if (! std::isfinite (single))
        return std::nullopt;
    return juce::var (static_cast<double> (single));
}

std::optional<juce::var> replacementFor (const juce::Identifier& property, const juce::var& held)
{
    if (held.isString())
        return ExchangeValueForm::numberFor (property, held);
    if (property == DocumentIds::id && (held.isInt64() || held.isInt()))
        return juce::var (held.toString());
    return std::nullopt;
}
} // namespace

std::optional<juce::var> ExchangeValueForm::numberFor (const juce::Identifier& property, const juce::var& text)
{
    if (property == DocumentIds::uniqueId || property == DocumentIds::uid)
        return int64Of (text.toString());
    if (property == DocumentIds::last || property == DocumentIds::index)
        return intOf (text.toString());
    if (property == DocumentIds::orientation)
        return widenedFloatOf (text.toString());
    return std::nullopt;
}

juce::var ExchangeValueForm::of (const juce::Identifier& property, const juce::var& held)
{
    auto replacement = replacementFor (property, held);
    return replacement.has_value() ? std::move (*replacement) : held;
}

void ExchangeValueForm::apply (juce::ValueTree& tree)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        // Without an undo manager the value is replaced in place: the property keeps its position.
        if (auto replacement = replacementFor (name, tree.getProperty (name)))
            tree.setProperty (name, std::move (*replacement), nullptr);
    }
    for (auto child : tree)
        apply (child);
}
} // namespace vantor
