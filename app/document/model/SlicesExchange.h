#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace vantor
{
/** The "slices.dat" content in the binary stream form: what DataManager::createSlicesTree gives,
    written straight from the screen trees without copying a slice, every value in the form of
    ExchangeValueForm. Reads the trees only, so it is safe on any thread for trees no other
    thread changes meanwhile (those of a setup still being read, say). */
class SlicesExchange
{
public:
    /** The bytes for a document whose "screens" hold exactly these screen trees, in this order,
        written into `storage` (a buffer of an earlier write, or nothing) sized for about
        `expectedSize` bytes. */
    static juce::MemoryBlock serialise (const juce::Array<juce::ValueTree>& screens, juce::MemoryBlock storage = {},
                                        size_t expectedSize = 256);

    /** The screen trees of the document's "screens" node, in order. */
    static juce::Array<juce::ValueTree> screensOf (const juce::ValueTree& screensNode);
};
} // namespace vantor
