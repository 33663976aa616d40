/*
 * Converts pattern-grid borders to and from a "grid" value tree: each position becomes one
 * "Border" child tagged with its axis, and reading drops repeated positions so that each list
 * keeps distinct positions in stored order.
 */
#include "pattern/GridBorders.h"

#include "keys/DocumentIds.h"

#include <unordered_set>

namespace vantor
{
namespace
{
void appendBorders (juce::ValueTree& grid, const juce::Array<int>& positions, const char* axis)
{
    for (auto position : positions)
    {
        juce::ValueTree border (DocumentIds::Border);
        border.setProperty (DocumentIds::axis, axis, nullptr);
        border.setProperty (DocumentIds::value, position, nullptr);
        grid.appendChild (border, nullptr);
    }
}
} // namespace

juce::ValueTree GridBorders::toValueTree() const
{
    juce::ValueTree grid (DocumentIds::grid);
    appendBorders (grid, x, "x");
    appendBorders (grid, y, "y");
    return grid;
}

GridBorders GridBorders::fromValueTree (const juce::ValueTree& tree)
{
    GridBorders borders;
    for (const auto& child : tree)
    {
        // A child without a "value" property converts to 0 here.
        const auto value = static_cast<int> (child.getProperty (DocumentIds::value));
        if (child.getProperty (DocumentIds::axis).toString() == "x")
            borders.x.add (value);
        else
            borders.y.add (value);
    }
    // Repeats are removed only after every child has been read, so x values 5, 3, 5 become [5, 3].
    borders.x = withoutRepeats (borders.x);
    borders.y = withoutRepeats (borders.y);
    return borders;
}

juce::Array<int> GridBorders::withoutRepeats (const juce::Array<int>& positions)
{
    juce::Array<int> unique;
    std::unordered_set<int> seen;
    for (auto position : positions)
        if (seen.insert (position).second)
            unique.add (position);
    return unique;
}
} // namespace vantor
