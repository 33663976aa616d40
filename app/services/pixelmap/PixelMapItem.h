#pragma once

#include "setup/Slice.h"

#include <juce_graphics/juce_graphics.h>

namespace vantor
{
/** The drawing of one slice in a pixel map: a checkerboard in the slice's own colour clipped to
    its outline, a circle and the two diagonals of its upright rectangle, an optional logo, its
    name and its position and size, a thin white border and red marks on its corners. The slice
    is drawn upright in its own rotated frame, so everything follows its orientation. */
struct PixelMapItem
{
    juce::String name;
    float orientation = 0.0f; // radians, about the centre of the outline's bounds
    juce::Path outline;

    /** The slice where it takes its picture from: its outline in composition pixels. */
    static PixelMapItem forInput (const Slice& slice);

    /** The slice where it shows it: its output region in pixels of its screen's device. */
    static PixelMapItem forOutput (const Slice& slice);

    /** Draws the slice. `hue` (0 to 1) gives the checker colour; a fixed cell size of (0, 0)
        lets computeCellCounts choose the cells (a zero on one axis alone gives one cell on that
        axis). The logo, when valid, is drawn only into slices wider and taller than `logoMin`,
        at most `logoMax` wide and high. */
    void draw (juce::Graphics& g, float hue, juce::Point<int> cellSize, int logoMin, int logoMax,
               const juce::Image& logo) const;

    /** The number of checker columns and rows for an area: cells of 64 to 124 pixels (multiples
        of 4) that divide the area exactly, as square as possible; about 80 pixels when no size
        divides either side. */
    static juce::Point<int> computeCellCounts (juce::Rectangle<float> area);

private:
    struct Frame
    {
        float x, y, w, h;
    };

    Frame getUprightFrame (juce::Point<float> centre) const;
    void drawChecker (juce::Graphics& g, const Frame& frame, float hue, juce::Point<int> cellSize) const;
    int drawLogo (juce::Graphics& g, const Frame& frame, int logoMin, int logoMax, const juce::Image& logo) const;
    void drawLabels (juce::Graphics& g, const Frame& frame, int offset) const;
    void drawBorder (juce::Graphics& g) const;
    void clipToOutline (juce::Graphics& g) const;
};
} // namespace vantor
