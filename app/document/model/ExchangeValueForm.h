#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace vantor
{
/** The one form each value takes in the exchange files, whether the document came from an import
    or from its project.

    A document built since the program started holds numbers; one read back from its project
    holds their text. Written as held, the same show would give other bytes after a load, and
    files whose content did not change would get a new time and be read again by every plugin.
    So a value held as text is written as the number a new document holds: the ids of slices and
    sequences as 64-bit integers, step numbers as ints and a slice's rotation as the double of the
    float a slice keeps. No value changes meaning: an integer's text becomes the integer only when
    it is exactly the text the project stores for it, and a rotation's text the float every reader
    reads it as; any other text stays text. One number goes the other way: a view's id, which a
    new view holds as text and a copied one as a 64-bit integer, is written as its text. */
struct ExchangeValueForm
{
    /** The value of this property as the exchange files hold it. */
    static juce::var of (const juce::Identifier& property, const juce::var& held);

    /** The number to write for a property held as this text; nothing to write the text. For the
        trees without views this is the whole form, as every number they hold is in it already;
        it is asked for every text of a large show, so it makes no new string. */
    static std::optional<juce::var> numberFor (const juce::Identifier& property, const juce::var& text);

    /** Puts every property of the tree and of its descendants in that form (without undo): for
        the exchange trees built as trees, which must be the bytes the files hold. */
    static void apply (juce::ValueTree& tree);
};
} // namespace vantor
