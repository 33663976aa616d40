/*
 * Converts a Screen to and from its document tree: the screen's own properties on the node, and
 * one child per slice. makeTree writes the shared properties for both toValueTree forms. The
 * second form also fills a copy of the screen as the document will read it, slice by slice.
 * fromValueTree reverses the conversion and splits the "outputRes" text back into width and
 * height.
 */
#include "setup/Screen.h"
#include "keys/DocumentIds.h"

#include "io/TextNumbers.h"

namespace vantor
{
juce::ValueTree Screen::makeTree() const
{
    juce::ValueTree tree (DocumentIds::screen);
    tree.setProperty (DocumentIds::uniqueId, uniqueId, nullptr);
    tree.setProperty (DocumentIds::name, name, nullptr);
    tree.setProperty (DocumentIds::enabled, enabled, nullptr);
    // For example, 1920 and 1080 are stored as "1920, 1080".
    tree.setProperty (DocumentIds::outputRes, juce::String (outputWidth) + ", " + juce::String (outputHeight), nullptr);
    return tree;
}

juce::ValueTree Screen::toValueTree() const
{
    auto tree = makeTree();
    // The slice children follow the order of the slices array.
    for (const auto& slice : slices)
        tree.appendChild (slice.toValueTree(), nullptr);
    return tree;
}

juce::ValueTree Screen::toValueTree (Screen& asStored) const
{
    // Resetting first means nothing earlier in asStored survives except the fields copied below.
    asStored = {};
    asStored.uniqueId = uniqueId;
    asStored.name = name;
    asStored.enabled = enabled;
    asStored.outputWidth = outputWidth;
    asStored.outputHeight = outputHeight;
    // Sized up front so that each slice's stored form can be written in place at its index.
    asStored.slices.resize (slices.size());

    auto tree = makeTree();
    for (int i = 0; i < slices.size(); ++i)
        tree.appendChild (slices.getReference (i).toValueTree (asStored.slices.getReference (i)), nullptr);
    return tree;
}

Screen Screen::fromValueTree (const juce::ValueTree& tree)
{
    Screen screen;
    // Missing properties read as the var defaults: 0, empty, and false, so a tree without
    // "enabled" gives a disabled screen.
    screen.uniqueId = static_cast<juce::int64> (tree.getProperty (DocumentIds::uniqueId));
    screen.name = tree.getProperty (DocumentIds::name).toString();
    screen.enabled = static_cast<bool> (tree.getProperty (DocumentIds::enabled));

    const auto resolution = tree.getProperty (DocumentIds::outputRes).toString();
    const auto comma = resolution.indexOfChar (',');
    // Without a comma, only the width is read and the height keeps its default.
    if (comma < 0)
    {
        screen.outputWidth = TextNumbers::parseLeadingInt (resolution);
    }
    else
    {
        screen.outputWidth = TextNumbers::parseLeadingInt (resolution.substring (0, comma));
        // For "1920, 1080", the width is read from "1920" and the height from " 1080", including
        // the space that makeTree writes after the comma.
        screen.outputHeight = TextNumbers::parseLeadingInt (resolution.substring (comma + 1));
    }

    // Every child becomes a Slice, whatever its type.
    screen.slices.ensureStorageAllocated (tree.getNumChildren());
    for (const auto& child : tree)
        screen.slices.add (Slice::fromValueTree (child));
    return screen;
}
} // namespace vantor
