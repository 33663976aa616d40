#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace vantor
{
/** Reads a juce::Path from its text form, giving exactly the path juce::Path::restoreFromString
    gives, only much faster on the text juce::Path::toString writes.

    restoreFromString makes a String of every token and reads every number through strtod, which
    dominated the parse of a large "slices.dat". The text toString writes is regular: single
    letters m, l, q, c, z (a marker is left out when it repeats) and an optional leading "a"
    (even-odd winding), and plain decimal numbers (toString keeps three decimals at most),
    all separated by single spaces. Such text is read here directly; the numbers become the same floats, since a
    decimal of at most 15 digits is an exact double quotient whose correctly rounded value is what
    strtod returns, and the path is built by the same calls in the same order. Any text outside
    that form (other white space, exponents, signs JUCE would read oddly, missing values, numbers
    after "z") is handed to restoreFromString as it stands, except that an exponent too long for
    JUCE's int arithmetic is cut to one that names the same infinity or zero. */
class PathTextReader
{
public:
    /** The path restoreFromString would make of the text. */
    static juce::Path read (const juce::String& text);

    /** Reads text in toString's form into an empty path; false, with the path in an unspecified
        state, when the text is not in that form. */
    static bool readCanonical (const char* text, juce::Path& path);

    /** The most digits a number may have and still be read here rather than by restoreFromString. */
    static constexpr int maxDigits = 15;

    /** The float a number of toString's form reads as: its digits as one integer, `decimals` of
        them after the point, at most maxDigits in all. */
    static float decimalValue (bool negative, std::uint64_t digits, int decimals) noexcept;
};
} // namespace vantor
