#pragma once

#include "pattern/FactoryGrid.h"

#include <string>

namespace vantor
{
/** Small builders shared by the grid and pattern tests. */
namespace GridTestSlices
{
/** A slice without mask whose input rectangle spans (x1, y1)-(x2, y2). */
inline Slice rectangleSlice (juce::int64 id, float x1, float y1, float x2, float y2)
{
    Slice slice;
    slice.uniqueId = id;
    slice.inputRect.addRectangle (x1, y1, x2 - x1, y2 - y1);
    return slice;
}

/** Ids 1, 2, 3 ... print as a, b, c ...; steps as "[a b] [c]", an empty step as "[]". */
inline std::string describe (const FactoryGrid::Steps& steps)
{
    std::string text;
    for (const auto& step : steps)
    {
        text += text.empty() ? "[" : " [";
        for (int i = 0; i < step.size(); ++i)
        {
            if (i > 0)
                text += ' ';
            text += static_cast<char> ('a' + step[i] - 1);
        }
        text += ']';
    }
    return text;
}
} // namespace GridTestSlices
} // namespace vantor
