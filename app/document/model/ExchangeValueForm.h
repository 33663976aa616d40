#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace vantor
{
/** The one form each value takes in the exchange files, whatever form the document holds it in.

    A document built since the program started holds numbers; one read back from its project
    holds their text. Written as held, the same show would give other bytes after a load, and
    files whose content did not change would get a new time and be read again by every plugin.
    So every value the plugins read is written in the type a new document gives it: the ids of
    slices and sequences as 64-bit integers, step numbers as ints, a slice's rotation as the
    double of the float a slice keeps, and a view's id as its decimal text (the form a new view
    stores). No value changes meaning: an integer's text becomes the integer only when it is
    exactly the text the project stores for it, and a rotation's text the float every reader
    reads it as. Values of other keys, and texts that are no such number, are written as held. */
struct ExchangeValueForm
{
    /** The value of this property as the exchange files hold it. */
    static juce::var of (const juce::Identifier& property, const juce::var& held);

    /** The value to write instead of the held one; nothing when the held value is in the files'
        form already (most are: this is asked for every value of a large show). */
    static std::optional<juce::var> replacementFor (const juce::Identifier& property, const juce::var& held);

    /** Puts every property of the tree and of its descendants in that form (without undo): for
        the exchange trees built as trees, which must be the bytes the files hold. */
    static void apply (juce::ValueTree& tree);
};
} // namespace vantor
