#pragma once

#include <juce_graphics/juce_graphics.h>

/** Finds shapes of one exact colour in a screenshot, so a test can aim at what the program
    drew wherever the canvas placed it. */
namespace ScreenRegions
{
    /** The bounding boxes of the connected areas (4-neighbour) of exactly `colour` inside
        `within`, of at least `minimumPixels` pixels, sorted in reading order: by rows (tops
        within `rowTolerance` of the row's first), then from left to right. */
    juce::Array<juce::Rectangle<int>> find (const juce::Image& image, juce::Colour colour,
                                            juce::Rectangle<int> within, int minimumPixels = 100,
                                            int rowTolerance = 10);

    /** The number of bands of consecutive pixel rows inside `within` that each hold at least
        one pixel of exactly `colour`: in a list whose rows show an icon of that colour, the
        rows that show it. */
    int countBands (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> within);
}
