#include "setup/Slice.h"

namespace vantor
{
namespace
{
const juce::Identifier sliceType { "slice" };
const juce::Identifier nameKey { "name" };
const juce::Identifier uniqueIdKey { "uniqueId" };
const juce::Identifier enabledKey { "enabled" };
const juce::Identifier inputRectType { "inputRect" };
const juce::Identifier inputMaskType { "inputMask" };
const juce::Identifier outputType { "output" };
const juce::Identifier pathKey { "path" };
const juce::Identifier orientationKey { "orientation" };

juce::Path readPath (const juce::ValueTree& child)
{
    juce::Path path;
    path.restoreFromString (child.getProperty (pathKey).toString());
    return path;
}
} // namespace

juce::Path Slice::getOutline() const
{
    return mask != juce::Path() ? mask : inputRect;
}

juce::Point<float> Slice::getCentre() const
{
    const auto bounds = inputRect.getBounds();
    return { bounds.getX() + bounds.getWidth() * 0.5f, bounds.getY() + bounds.getHeight() * 0.5f };
}

juce::ValueTree Slice::toValueTree() const
{
    juce::ValueTree tree (sliceType);
    tree.setProperty (nameKey, name, nullptr);
    tree.setProperty (uniqueIdKey, uniqueId, nullptr);
    tree.setProperty (enabledKey, enabled, nullptr);

    juce::ValueTree input (inputRectType);
    input.setProperty (pathKey, inputRect.toString(), nullptr);
    input.setProperty (orientationKey, static_cast<double> (inputOrientation), nullptr);
    tree.appendChild (input, nullptr);

    if (mask != juce::Path())
    {
        juce::ValueTree inputMask (inputMaskType);
        inputMask.setProperty (pathKey, mask.toString(), nullptr);
        tree.appendChild (inputMask, nullptr);
    }

    juce::ValueTree out (outputType);
    out.setProperty (pathKey, output.toString(), nullptr);
    out.setProperty (orientationKey, static_cast<double> (outputOrientation), nullptr);
    tree.appendChild (out, nullptr);
    return tree;
}

Slice Slice::fromValueTree (const juce::ValueTree& tree)
{
    Slice slice;
    slice.name = tree.getProperty (nameKey).toString();
    slice.uniqueId = static_cast<juce::int64> (tree.getProperty (uniqueIdKey));
    slice.enabled = static_cast<bool> (tree.getProperty (enabledKey));

    if (const auto input = tree.getChildWithName (inputRectType); input.isValid())
    {
        slice.inputOrientation = static_cast<float> (static_cast<double> (input.getProperty (orientationKey)));
        slice.inputRect = readPath (input);
    }
    if (const auto inputMask = tree.getChildWithName (inputMaskType); inputMask.isValid())
        slice.mask = readPath (inputMask);
    if (const auto out = tree.getChildWithName (outputType); out.isValid())
    {
        slice.output = readPath (out);
        slice.outputOrientation = static_cast<float> (static_cast<double> (out.getProperty (orientationKey)));
    }
    return slice;
}
} // namespace vantor
