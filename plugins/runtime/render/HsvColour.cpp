/*
 * Converts hue, saturation and brightness to red, green and blue by splitting the hue circle into
 * six sectors, with f as the position inside the sector.
 */
#include "render/HsvColour.h"

#include <cmath>

namespace vantor
{
HsvColour HsvColour::fromHsv (float h, float s, float v)
{
    if (s == 0.0f)
        return { v, v, v };

    // For example, hue 0.5 gives sector 3 and f 0, so q equals v and the result is (p, v, v). A
    // negative hue falls to the default case.
    const float sector = std::floor (6.0f * h);
    const float f = 6.0f * h - sector;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - f * s);
    const float t = v * (1.0f - (1.0f - f) * s);
    switch (static_cast<int> (sector))
    {
        case 0: return { v, t, p };
        case 1: return { q, v, p };
        case 2: return { p, v, t };
        case 3: return { p, q, v };
        case 4: return { t, p, v };
        default: return { v, p, q };
    }
}
} // namespace vantor
