#pragma once

#include "ExchangeFiles.h"

#include <vector>

namespace vantor::SliceGrid
{
/** The "slice" nodes of a grid of columns × rows cells over a picture of width × height: slice
    i (uid firstUid + i) is cell i in row order, a pixel inside its edges. */
inline std::vector<juce::ValueTree> sliceNodes (unsigned int width, unsigned int height, int columns, int rows, juce::int64 firstUid)
{
    std::vector<juce::ValueTree> nodes;
    const float cellWidth = static_cast<float> (width) / static_cast<float> (columns);
    const float cellHeight = static_cast<float> (height) / static_cast<float> (rows);
    for (int i = 0; i < columns * rows; ++i)
    {
        const juce::Rectangle<float> cell (static_cast<float> (i % columns) * cellWidth, static_cast<float> (i / columns) * cellHeight,
                                           cellWidth, cellHeight);
        nodes.push_back (ExchangeFiles::slice (firstUid + i, ExchangeFiles::rectPath (cell.reduced (1.0f))));
    }
    return nodes;
}
} // namespace vantor::SliceGrid
