#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** Number reading from the start of a text, independent of the platform's C library, and the
    writing of counts for people. */
struct TextNumbers
{
    /** Integer reading with the rules of the C library's atol, independent of the width of
        `long`: leading blanks are skipped, an optional sign is taken, then digits up to the first
        other character; text without digits reads as 0. Values beyond 64 bits saturate. */
    static juce::int64 parseLeadingInt64 (juce::StringRef text);
    /** The same reading of the UTF-8 bytes from start up to end (a reader of large files reads
        numbers in place, without making a string of each). */
    static juce::int64 parseLeadingInt64 (const char* start, const char* end);
    static int parseLeadingInt (juce::StringRef text);

    /** A decimal floating-point number after leading blanks and an optional sign, read as far as
        it goes the way strtod reads it ("1.5e3x" is 1500); 0 when the text does not start with a
        decimal number or the number is beyond the range of a double. "inf" and "nan" read as
        what they name. */
    static double parseLeadingDouble (juce::StringRef text);

    /** The text with every exponent of more than nine significant digits cut to nine nines.
        JUCE's own number reading (String::getDoubleValue, Path::restoreFromString) adds up an
        exponent's digits in an int, which such a run overflows; the number it names is infinite
        or zero either way, and still reads so after the cut. Text without such a run comes back
        as it is, and JUCE reads every other text the same before and after. */
    static juce::String withBoundedExponents (const juce::String& text);

    /** A value as static_cast<double> gives it, whatever type it holds (a fresh document holds
        numbers, one read back from its XML text), with text read through withBoundedExponents
        so that JUCE's reading cannot overflow on a hostile exponent. */
    static double doubleOf (const juce::var& value);

    /** The float the program takes a value for (a slice's rotation): doubleOf narrowed. JUCE's
        reading of a long text can differ from a correctly rounded one in the last bit, and each
        build reads with its own library's; whatever must hold the float the program uses (the
        exchange files the plugins read) takes it from here. */
    static float floatOf (const juce::var& value);

    /** A whole number with a comma between each group of three digits ("1,530", "-12,000"), the
        way the program's messages write counts whatever the system's locale. */
    static juce::String withThousandsSeparators (juce::int64 value);
};
} // namespace vantor
