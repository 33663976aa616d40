#include "setup/Screen.h"

#include "io/TextNumbers.h"

namespace vantor
{
namespace
{
const juce::Identifier screenType { "screen" };
const juce::Identifier uniqueIdKey { "uniqueId" };
const juce::Identifier nameKey { "name" };
const juce::Identifier enabledKey { "enabled" };
const juce::Identifier outputResKey { "outputRes" };
} // namespace

juce::ValueTree Screen::toValueTree() const
{
    juce::ValueTree tree (screenType);
    tree.setProperty (uniqueIdKey, uniqueId, nullptr);
    tree.setProperty (nameKey, name, nullptr);
    tree.setProperty (enabledKey, enabled, nullptr);
    tree.setProperty (outputResKey, juce::String (outputWidth) + ", " + juce::String (outputHeight), nullptr);

    for (const auto& slice : slices)
        tree.appendChild (slice.toValueTree(), nullptr);
    return tree;
}

Screen Screen::fromValueTree (const juce::ValueTree& tree)
{
    Screen screen;
    screen.uniqueId = static_cast<juce::int64> (tree.getProperty (uniqueIdKey));
    screen.name = tree.getProperty (nameKey).toString();
    screen.enabled = static_cast<bool> (tree.getProperty (enabledKey));

    const auto resolution = tree.getProperty (outputResKey).toString();
    const auto comma = resolution.indexOfChar (',');
    if (comma < 0)
    {
        screen.outputWidth = TextNumbers::parseLeadingInt (resolution);
    }
    else
    {
        screen.outputWidth = TextNumbers::parseLeadingInt (resolution.substring (0, comma));
        screen.outputHeight = TextNumbers::parseLeadingInt (resolution.substring (comma + 1));
    }

    screen.slices.ensureStorageAllocated (tree.getNumChildren());
    for (const auto& child : tree)
        screen.slices.add (Slice::fromValueTree (child));
    return screen;
}
} // namespace vantor
