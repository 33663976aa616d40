#include "pixelmap/PixelMapItem.h"

#include "text/Fonts.h"

#include <cmath>
#include <vector>

namespace vantor
{
namespace
{
    // Outlines come from the media server's setup: keep every conversion to int defined, however
    // far out a damaged setup places a slice.
    constexpr float largestCoordinate = 1.0e9f;

    int truncated (float value)
    {
        if (! std::isfinite (value))
            return 0;
        return (int) juce::jlimit (-largestCoordinate, largestCoordinate, value);
    }

    /** Nearest integer, halves to even. */
    juce::int64 roundedHalfEven (float value)
    {
        if (! std::isfinite (value))
            return 0;
        return (juce::int64) std::nearbyint ((double) juce::jlimit (-largestCoordinate, largestCoordinate, value));
    }

    /** A label's box height and width, shrunk together until the box fits `maxWidth`. */
    struct FittedLabel
    {
        juce::Font font;
        float size = 0.0f;
        float width = 0.0f;
    };

    FittedLabel fitLabel (const juce::String& text, float size, float maxWidth)
    {
        FittedLabel label { Fonts::get (Fonts::impact, 0.75f * size), size, 0.0f };
        label.width = std::ceil (label.font.getStringWidthFloat (text)) + 16.0f;

        if (label.width > maxWidth)
        {
            label.size *= maxWidth / label.width;
            label.font.setHeight (0.75f * label.size);
            label.width = std::ceil (label.font.getStringWidthFloat (text)) + 16.0f;
        }

        return label;
    }

    void drawLabel (juce::Graphics& g, const juce::String& text, const FittedLabel& label,
                    juce::Rectangle<float> box, juce::Colour fill, juce::Colour ink)
    {
        g.setColour (fill);
        g.fillRect (box);
        g.setColour (ink);
        g.setFont (label.font);
        g.drawText (text, box, juce::Justification::centred, true);
    }

    /** The candidate cell sizes that divide a length exactly, largest first. */
    std::vector<int> dividingCellSizes (int length)
    {
        std::vector<int> sizes;
        for (int size = 124; size >= 64; size -= 4)
            if (length % size == 0)
                sizes.push_back (size);
        return sizes;
    }

    /** Of several sizes that divide one side, the one leaving the smallest remainder on the other
        side; the smaller size wins a tie. */
    int bestFitFor (const std::vector<int>& sizes, int otherLength)
    {
        int best = sizes.front();
        for (auto size : sizes)
            if (otherLength % size <= otherLength % best)
                best = size;
        return best;
    }
}

PixelMapItem PixelMapItem::forInput (const Slice& slice)
{
    return { slice.name, slice.inputOrientation, slice.getOutline() };
}

PixelMapItem PixelMapItem::forOutput (const Slice& slice)
{
    return { slice.name, slice.outputOrientation, slice.output };
}

juce::Point<int> PixelMapItem::computeCellCounts (juce::Rectangle<float> area)
{
    // Sides beyond a billion pixels exist only in damaged setups; rounding caps them there.
    const auto side = [] (float length) { return (int) juce::jmax<juce::int64> (0, roundedHalfEven (length)); };
    const int width = side (area.getWidth());
    const int height = side (area.getHeight());
    const auto xSizes = dividingCellSizes (width);
    const auto ySizes = dividingCellSizes (height);

    juce::Point<int> cell;

    if (xSizes.empty() && ySizes.empty())
        return { juce::jmax (1, width / 80), juce::jmax (1, height / 80) };

    if (! xSizes.empty() && ! ySizes.empty())
    {
        int bestDistance = std::numeric_limits<int>::max();
        for (auto cx : xSizes)
            for (auto cy : ySizes)
                if (std::abs (cx - cy) <= bestDistance)
                {
                    bestDistance = std::abs (cx - cy);
                    cell = { cx, cy };
                }
    }
    else if (! xSizes.empty())
    {
        const int size = bestFitFor (xSizes, height);
        cell = { size, size };
    }
    else
    {
        const int size = bestFitFor (ySizes, width);
        cell = { size, size };
    }

    return { juce::jmax (1, width / cell.x), juce::jmax (1, height / cell.y) };
}

PixelMapItem::Frame PixelMapItem::getUprightFrame (juce::Point<float> centre) const
{
    auto upright = outline;
    upright.applyTransform (juce::AffineTransform::rotation (-orientation, centre.x, centre.y));
    const auto bounds = upright.getBounds();
    return { bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight() };
}

void PixelMapItem::draw (juce::Graphics& g, float hue, juce::Point<int> cellSize, int logoMin, int logoMax,
                         const juce::Image& logo) const
{
    const auto centre = outline.getBounds().getCentre();
    const auto frame = getUprightFrame (centre);

    g.setColour (juce::Colours::white);
    g.saveState();
    clipToOutline (g);
    g.addTransform (juce::AffineTransform::rotation (orientation, centre.x, centre.y));

    drawChecker (g, frame, hue, cellSize);

    const float diameter = juce::jmin (frame.w, frame.h);
    g.setColour (juce::Colours::white);
    g.drawEllipse (centre.x - diameter / 2.0f, centre.y - diameter / 2.0f, diameter, diameter, 1.0f);
    g.drawLine (frame.x, frame.y, frame.x + frame.w, frame.y + frame.h);
    g.drawLine (frame.x, frame.y + frame.h, frame.x + frame.w, frame.y);

    const int offset = drawLogo (g, frame, logoMin, logoMax, logo);
    drawLabels (g, frame, offset);
    g.restoreState();

    drawBorder (g);
}

void PixelMapItem::drawChecker (juce::Graphics& g, const Frame& frame, float hue, juce::Point<int> cellSize) const
{
    juce::Point<int> counts;

    if (cellSize.isOrigin())
    {
        counts = computeCellCounts ({ frame.x, frame.y, frame.w, frame.h });
    }
    else
    {
        const auto count = [] (float length, int cell) { return cell > 0 ? juce::jmax (1, truncated (std::floor (length / (float) cell))) : 1; };
        counts = { count (frame.w, cellSize.x), count (frame.h, cellSize.y) };
    }

    const auto colour = juce::Colour (hue, 1.0f, 1.0f, 1.0f);
    const float cellWidth = frame.w / (float) counts.x;
    const float cellHeight = frame.h / (float) counts.y;

    // JUCE refuses empty cells; an outline without width or height shows nothing anyway.
    if (cellWidth > 0.0f && cellHeight > 0.0f)
        g.fillCheckerBoard ({ frame.x, frame.y, frame.w, frame.h }, cellWidth, cellHeight, colour, colour.darker (0.4f));
}

int PixelMapItem::drawLogo (juce::Graphics& g, const Frame& frame, int logoMin, int logoMax, const juce::Image& logo) const
{
    const int w = truncated (frame.w);
    const int h = truncated (frame.h);

    if (! logo.isValid() || w <= logoMin || h <= logoMin)
        return 0;

    const float boxWidth = juce::jmin ((float) w * 0.5f, (float) logoMax);
    const float boxHeight = juce::jmin ((float) h * 0.5f, (float) logoMax);

    if (boxWidth > 0.0f && boxHeight > 0.0f)
        g.drawImage (logo, { frame.x + (frame.w - boxWidth) / 2.0f, frame.y + (frame.h - boxHeight) / 2.0f, boxWidth, boxHeight },
                     juce::RectanglePlacement::centred);

    return juce::jmin (h / 2, logoMax) / 2;
}

void PixelMapItem::drawLabels (juce::Graphics& g, const Frame& frame, int offset) const
{
    const auto wholeHeight = (float) truncated (frame.h);
    const float maxWidth = 0.9f * (float) truncated (frame.w);
    const float size = juce::jmin (0.33f * wholeHeight, std::pow (2.0f, std::floor (std::log (wholeHeight / std::log (3.0f)))));

    if (! (size > 0.0f) || ! (maxWidth > 0.0f))
        return;

    const auto nameLabel = fitLabel (name, size, maxWidth);
    if (offset != 0)
        offset += truncated (nameLabel.size);

    const float middleX = frame.x + frame.w / 2.0f;
    const float middleY = frame.y + frame.h / 2.0f;

    drawLabel (g, name, nameLabel,
               { middleX - nameLabel.width / 2.0f, middleY - nameLabel.size + (float) offset, nameLabel.width, nameLabel.size },
               juce::Colours::black, juce::Colours::white);

    const auto position = juce::String (roundedHalfEven (frame.x)) + ", " + juce::String (roundedHalfEven (frame.y)) + " // "
                        + juce::String (roundedHalfEven (frame.w)) + " x " + juce::String (roundedHalfEven (frame.h));
    const auto positionLabel = fitLabel (position, 0.75f * nameLabel.size, maxWidth);

    drawLabel (g, position, positionLabel,
               { middleX - positionLabel.width / 2.0f, middleY + (float) offset, positionLabel.width, positionLabel.size },
               juce::Colours::white, juce::Colours::black);
}

void PixelMapItem::clipToOutline (juce::Graphics& g) const
{
    // A path clip is worked out over the whole clip it narrows: on a large map that is a table
    // of every line of the map, per slice. Narrowed to the pixels the outline touches first, it
    // is the slice's size, and it covers exactly the same pixels as before.
    const auto bounds = outline.getBounds();
    if (std::isfinite (bounds.getX()) && std::isfinite (bounds.getY()) && std::isfinite (bounds.getRight())
        && std::isfinite (bounds.getBottom()) && juce::jmax (std::abs (bounds.getX()), std::abs (bounds.getY()),
                                                             std::abs (bounds.getRight()), std::abs (bounds.getBottom())) < largestCoordinate)
        g.reduceClipRegion (bounds.getSmallestIntegerContainer().expanded (1));
    g.reduceClipRegion (outline);
}

void PixelMapItem::drawBorder (juce::Graphics& g) const
{
    g.saveState();
    clipToOutline (g);
    g.strokePath (outline, juce::PathStrokeType (2.0f));

    // Half of the stroke lies outside the clip, so a one-pixel line shows inside the outline;
    // the corner marks show as the part of a circle that lies inside.
    g.setColour (juce::Colour (0xFFFF0000));
    juce::Point<float> previous;
    for (juce::Path::Iterator element (outline); element.next();)
    {
        if (element.elementType != juce::Path::Iterator::closePath)
            previous = { element.x1, element.y1 };
        g.fillEllipse (previous.x - 5.0f, previous.y - 5.0f, 10.0f, 10.0f);
    }

    g.restoreState();
}
} // namespace vantor
