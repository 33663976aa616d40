#pragma once

namespace vantor
{
/** The colour parameters' hue, saturation and brightness turned into red, green and blue by
    sectors of the hue circle (the outline and grid colours of the view plugins). */
struct HsvColour
{
    float red = 0.0f, green = 0.0f, blue = 0.0f;

    /** Saturation 0 gives grey at the brightness. Otherwise the sector is floor (6 · hue); a hue
        of exactly 1 falls into the last sector, so it gives (v, p, v) (magenta at full
        saturation), not red. */
    static HsvColour fromHsv (float hue, float saturation, float value);
};
} // namespace vantor
