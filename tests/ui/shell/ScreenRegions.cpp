/*
 * Finds areas of one exact colour in a screenshot and counts how many separate horizontal bands of
 * that colour there are. find scans the clipped area row by row, flood-fills from each unvisited
 * pixel of the colour, keeps the boxes of regions large enough and returns them in reading order.
 * The visited flags are shared by every flood in one call, so each region is filled once.
 * countBands asks of each row only whether it holds the colour at all.
 */
#include "ScreenRegions.h"

#include <algorithm>
#include <vector>

namespace
{
    /** Grows the region from `seed` over pixels of the colour not yet visited: its box and size. */
    std::pair<juce::Rectangle<int>, int> flood (const juce::Image::BitmapData& pixels, juce::Colour colour,
                                                juce::Rectangle<int> area, std::vector<bool>& visited,
                                                juce::Point<int> seed)
    {
        // Row-major index relative to the area: with the area at (100, 50) and 200 wide, (103, 52)
        // maps to 2 * 200 + 3 = 403.
        auto indexOf = [&] (juce::Point<int> p) { return static_cast<size_t> ((p.y - area.getY()) * area.getWidth() + (p.x - area.getX())); };

        // An explicit stack rather than recursion, so a screen-sized region cannot exhaust the
        // call stack.
        std::vector<juce::Point<int>> pending { seed };
        // Pixels are marked when pushed, so none is pushed twice; count grows once per pixel
        // popped.
        visited[indexOf (seed)] = true;
        int minX = seed.x, maxX = seed.x, minY = seed.y, maxY = seed.y, count = 0;

        while (! pending.empty())
        {
            const auto p = pending.back();
            pending.pop_back();
            ++count;
            minX = std::min (minX, p.x); maxX = std::max (maxX, p.x);
            minY = std::min (minY, p.y); maxY = std::max (maxY, p.y);

            // Four-way neighbours only: pixels that touch at a corner alone form separate regions.
            for (auto next : { p.translated (1, 0), p.translated (-1, 0), p.translated (0, 1), p.translated (0, -1) })
                if (area.contains (next) && ! visited[indexOf (next)]
                    && pixels.getPixelColour (next.x, next.y).getARGB() == colour.getARGB())
                {
                    visited[indexOf (next)] = true;
                    pending.push_back (next);
                }
        }
        // The right and bottom edges are exclusive, hence + 1: a lone pixel at (5, 7) gives a 1 x
        // 1 box at (5, 7).
        return { juce::Rectangle<int>::leftTopRightBottom (minX, minY, maxX + 1, maxY + 1), count };
    }
}

juce::Array<juce::Rectangle<int>> ScreenRegions::find (const juce::Image& image, juce::Colour colour,
                                                       juce::Rectangle<int> within, int minimumPixels, int rowTolerance)
{
    // Clipping to the image keeps every read in bounds; an empty overlap gives no rows to scan and
    // no regions.
    const auto area = within.getIntersection (image.getBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    std::vector<bool> visited (static_cast<size_t> (area.getWidth() * area.getHeight()), false);
    std::vector<juce::Rectangle<int>> regions;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto index = static_cast<size_t> ((y - area.getY()) * area.getWidth() + (x - area.getX()));
            // A region is met first at its top-left-most pixel in scan order; the flood then marks
            // the rest, so it is reported once.
            if (visited[index] || pixels.getPixelColour (x, y).getARGB() != colour.getARGB())
                continue;

            const auto [box, size] = flood (pixels, colour, area, visited, { x, y });
            // Smaller regions stay marked as visited and are dropped.
            if (size >= minimumPixels)
                regions.push_back (box);
        }

    // Reading order: regions are found top edge first, so each row starts with its highest box.
    std::stable_sort (regions.begin(), regions.end(), [] (auto a, auto b) { return a.getY() < b.getY(); });
    std::vector<juce::Rectangle<int>> ordered;
    for (size_t start = 0; start < regions.size();)
    {
        auto end = start;
        // A row holds every box whose top lies within rowTolerance of the row's first box: with
        // tolerance 4, tops 10 and 13 share a row, while 15 (5 below 10) starts the next.
        while (end < regions.size() && regions[end].getY() - regions[start].getY() <= rowTolerance)
            ++end;
        // Within a row, boxes go left to right.
        std::sort (regions.begin() + static_cast<long> (start), regions.begin() + static_cast<long> (end),
                   [] (auto a, auto b) { return a.getX() < b.getX(); });
        ordered.insert (ordered.end(), regions.begin() + static_cast<long> (start), regions.begin() + static_cast<long> (end));
        start = end;
    }

    juce::Array<juce::Rectangle<int>> result;
    for (const auto& box : ordered)
        result.add (box);
    return result;
}

// Counts runs of consecutive rows in the clipped area that hold at least one pixel of the exact
// colour.
int ScreenRegions::countBands (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> within)
{
    const auto area = within.getIntersection (image.getBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto holdsColour = [&] (int y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (pixels.getPixelColour (x, y).getARGB() == colour.getARGB())
                return true;
        return false;
    };

    int bands = 0;
    bool inBand = false;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto holds = holdsColour (y);
        // A band is counted on its first row only: rows that hold, hold, do not, hold give 2.
        bands += holds && ! inBand ? 1 : 0;
        inBand = holds;
    }
    return bands;
}
