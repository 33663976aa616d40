#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** How the plugins read the property values of the exchange files. Values are converted
    whatever type they arrive in: the files hold typed values from a fresh document and text from
    a document read back from its XML. */
struct ExchangeValues
{
    /** A value's text. JUCE turns a double into text through a conversion to int, which a NaN
        must not reach: NaN reads as no text. */
    static juce::String textOf (const juce::var& value);
    /** The leading integer of the value's text. */
    static juce::int64 int64FromText (const juce::var& value);
    /** A number as itself (a double clamped, NaN as 0), anything else by its text. */
    static juce::int64 int64FromValue (const juce::var& value);
    /** int64FromValue (text read as text) clamped to int. */
    static int intFromValue (const juce::var& value);
    /** The value as a float; 0 when not finite. */
    static float finiteFloat (const juce::var& value);
};
} // namespace vantor
