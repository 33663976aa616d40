/*
 * Converts a Slice to and from the "slice" ValueTree kept in the document, and derives its outline
 * and centre. Both toValueTree overloads build the tree through makeTree. When given a target
 * slice, makeTree also fills that slice with what fromValueTree would read back, taking each path
 * from PathTextWriter's two-argument write rather than parsing the text again. fromValueTree reads
 * the properties, then the optional inputRect, inputMask and output children.
 */
#include "setup/Slice.h"
#include "io/PathTextReader.h"
#include "io/PathTextWriter.h"
#include "io/TextNumbers.h"
#include "keys/DocumentIds.h"

namespace vantor
{
namespace
{
juce::Path readPath (const juce::ValueTree& child)
{
    return PathTextReader::read (child.getProperty (DocumentIds::path).toString());
}
} // namespace

const juce::Path& Slice::getOutline() const
{
    // An empty mask, equal to a default Path, means the slice has none, so the input rectangle
    // stands in.
    return mask != juce::Path() ? mask : inputRect;
}

juce::Rectangle<float> Slice::getOutlineBounds() const
{
    return (mask != juce::Path() ? mask : inputRect).getBounds();
}

juce::Point<float> Slice::getCentre() const
{
    // Only inputRect counts: bounds at x 10 with width 20 give a centre x of 20, whatever the
    // mask.
    const auto bounds = inputRect.getBounds();
    return { bounds.getX() + bounds.getWidth() * 0.5f, bounds.getY() + bounds.getHeight() * 0.5f };
}

juce::ValueTree Slice::toValueTree() const
{
    return makeTree (nullptr);
}

juce::ValueTree Slice::toValueTree (Slice& asStored) const
{
    // Resetting first leaves every field the tree does not carry at its default, such as mask when
    // it is empty and so not written, just as fromValueTree would.
    asStored = {};
    return makeTree (&asStored);
}

juce::ValueTree Slice::makeTree (Slice* asStored) const
{
    // The member pointer picks which path of asStored receives the form the writer produced.
    const auto pathText = [asStored] (const juce::Path& path, juce::Path Slice::* stored)
    {
        return asStored != nullptr ? PathTextWriter::write (path, asStored->*stored) : PathTextWriter::write (path);
    };

    juce::ValueTree tree (DocumentIds::slice);
    tree.setProperty (DocumentIds::name, name, nullptr);
    tree.setProperty (DocumentIds::uniqueId, uniqueId, nullptr);
    tree.setProperty (DocumentIds::enabled, enabled, nullptr);

    juce::ValueTree input (DocumentIds::inputRect);
    input.setProperty (DocumentIds::path, pathText (inputRect, &Slice::inputRect), nullptr);
    // Stored as a double and read back through TextNumbers::floatOf.
    input.setProperty (DocumentIds::orientation, static_cast<double> (inputOrientation), nullptr);
    tree.appendChild (input, nullptr);

    // The child is written only for a non-empty mask; without it, fromValueTree leaves mask empty.
    if (mask != juce::Path())
    {
        juce::ValueTree inputMask (DocumentIds::inputMask);
        inputMask.setProperty (DocumentIds::path, pathText (mask, &Slice::mask), nullptr);
        tree.appendChild (inputMask, nullptr);
    }

    juce::ValueTree out (DocumentIds::output);
    out.setProperty (DocumentIds::path, pathText (output, &Slice::output), nullptr);
    out.setProperty (DocumentIds::orientation, static_cast<double> (outputOrientation), nullptr);
    tree.appendChild (out, nullptr);

    if (asStored != nullptr)
    {
        // The flip and the fixture are not stored, so they read as their defaults.
        asStored->name = name;
        asStored->uniqueId = uniqueId;
        asStored->enabled = enabled;
        asStored->inputOrientation = inputOrientation;
        asStored->outputOrientation = outputOrientation;
    }
    return tree;
}

Slice Slice::fromValueTree (const juce::ValueTree& tree)
{
    Slice slice;
    slice.name = tree.getProperty (DocumentIds::name).toString();
    slice.uniqueId = static_cast<juce::int64> (tree.getProperty (DocumentIds::uniqueId));
    slice.enabled = static_cast<bool> (tree.getProperty (DocumentIds::enabled));

    // Each absent child leaves the matching paths and orientation at their defaults.
    if (const auto input = tree.getChildWithName (DocumentIds::inputRect); input.isValid())
    {
        slice.inputOrientation = TextNumbers::floatOf (input.getProperty (DocumentIds::orientation));
        slice.inputRect = readPath (input);
    }
    if (const auto inputMask = tree.getChildWithName (DocumentIds::inputMask); inputMask.isValid())
        slice.mask = readPath (inputMask);
    if (const auto out = tree.getChildWithName (DocumentIds::output); out.isValid())
    {
        slice.output = readPath (out);
        slice.outputOrientation = TextNumbers::floatOf (out.getProperty (DocumentIds::orientation));
    }
    return slice;
}
} // namespace vantor
