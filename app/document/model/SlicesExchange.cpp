/*
 * Writes the slices of the given screen trees as one binary stream: a bare "slices" root, the
 * total slice count, then each slice's type and properties (without name and enabled) and every
 * child except its "output" child. screensOf gathers a "screens" node's children, in order, into
 * the array serialise takes.
 */
#include "model/SlicesExchange.h"

#include "io/ValueTreeStreamWriter.h"
#include "keys/DocumentIds.h"
#include "model/ExchangeValueForm.h"

namespace vantor
{
juce::MemoryBlock SlicesExchange::serialise (const juce::Array<juce::ValueTree>& screens, juce::MemoryBlock storage,
                                             size_t expectedSize)
{
    // A large show has a hundred thousand slices, and copying each of them only to cut its output
    // child off again cost more than the file itself.
    ValueTreeStreamWriter writer (std::move (storage), expectedSize);
    writer.setTextForm (&ExchangeValueForm::numberFor);
    writer.writeTypeAndProperties (juce::ValueTree (DocumentIds::slices));

    // The count goes into the stream before any slice, so it is summed first; it matches the loop
    // below because every child of a screen is written as one slice.
    int numSlices = 0;
    for (const auto& screen : screens)
        numSlices += screen.getNumChildren();
    writer.writeCompressedInt (numSlices);

    for (const auto& screen : screens)
    {
        for (const auto& slice : screen)
        {
            const auto output = slice.getChildWithName (DocumentIds::output);
            writer.writeTypeAndPropertiesExcept (slice, { DocumentIds::name, DocumentIds::enabled });
            // The written child count leaves out the skipped output child, so it equals the number
            // of writeTree calls that follow, for example 3 children with an output give 2.
            writer.writeCompressedInt (slice.getNumChildren() - (output.isValid() ? 1 : 0));
            for (const auto& child : slice)
                if (child != output)
                    writer.writeTree (child);
        }
    }
    return writer.takeBytes();
}

juce::Array<juce::ValueTree> SlicesExchange::screensOf (const juce::ValueTree& screensNode)
{
    juce::Array<juce::ValueTree> screens;
    screens.ensureStorageAllocated (screensNode.getNumChildren());
    for (const auto& screen : screensNode)
        screens.add (screen);
    return screens;
}
} // namespace vantor
