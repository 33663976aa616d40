/*
 * Drawing helpers shared by the look and feels. They draw a popup menu item with colours passed
 * in, a linear slider track for one-, two- and three-value styles, and the fill rectangle of a bar
 * slider. They also build a dot tick shape, shrink a font to fit a width and count the lines that
 * fit a height. The drawing functions call back into the look and feel they are given for fonts,
 * tick shape, thumb radius and pointers, while the caller chooses every colour.
 */
#include "lookandfeel/LookAndFeelDrawing.h"

namespace vantor
{
namespace
{
    // Any other style, the vertical ones included, lays the track out vertically.
    bool isHorizontalStyle (juce::Slider::SliderStyle style)
    {
        return style == juce::Slider::LinearHorizontal || style == juce::Slider::TwoValueHorizontal
            || style == juce::Slider::ThreeValueHorizontal;
    }

    void strokeTrack (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float width, juce::Colour colour)
    {
        juce::Path track;
        track.startNewSubPath (from);
        track.lineTo (to);
        g.setColour (colour);
        // Rounded end caps extend the stroke half its width past each end point.
        g.strokePath (track, { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
    }
}

void LookAndFeelDrawing::drawPopupMenuItem (juce::Graphics& g, juce::LookAndFeel& lookAndFeel, const juce::Rectangle<int>& area,
                                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* itemColour,
                                            const MenuItemColours& colours)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Moves the 1 px line to the middle of the row: a 21 px row puts it 10 px down.
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));
        g.setColour (colours.separator.withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // A colour passed for this item replaces the supplied text colour; when the item is
    // highlighted, a supplied highlighted-text colour still wins over both.
    auto textColour = itemColour != nullptr ? *itemColour : colours.text;
    auto r = area.reduced (1);

    // An inactive item is never highlighted and is drawn at half alpha instead.
    if (isHighlighted && isActive)
    {
        g.setColour (colours.highlightFill);
        g.fillRect (r);
        g.setColour (colours.highlightedText.value_or (textColour));
    }
    else
    {
        g.setColour (textColour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // The side padding is a twentieth of the width, at most 5 px: a 60 px wide item gets 3 px.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto font = lookAndFeel.getPopupMenuFont();
    // The font height is kept to the row height over 1.3: a row left 26 px tall limits the font to
    // 20 px.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);
    g.setFont (font);

    // The icon column is one font height wide whether or not there is an icon or a tick, so the
    // texts line up across items.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        // Only an icon adds a further gap of half a font height before the text.
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        const auto tick = lookAndFeel.getTickShape (1.0f);
        // The tick is built at height 1 and scaled into the middle third of the icon column,
        // keeping its proportions.
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 3.0f, 0.0f), true));
    }

    if (hasSubMenu)
    {
        // The arrow's size follows the look and feel's unshrunk popup font, not the font that may
        // have been reduced above.
        const auto arrowH = 0.6f * lookAndFeel.getPopupMenuFont().getAscent();
        // The arrow's width is taken off the right of the text area, so the text cannot run under
        // it; the arrow uses the current text colour.
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path arrow;
        arrow.startNewSubPath (x, halfH - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.6f, halfH);
        arrow.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    // Item text and shortcut share this rectangle after a 3 px right gap: the text is drawn
    // left-aligned and the shortcut right-aligned.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        // The shortcut is drawn at three quarters of the item font's height and slightly narrowed.
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void LookAndFeelDrawing::drawSliderTrack (juce::Graphics& g, juce::LookAndFeel_V4& lookAndFeel, int x, int y, int width, int height,
                                          float sliderPos, float minSliderPos, float maxSliderPos,
                                          juce::Slider::SliderStyle style, juce::Slider& slider, const SliderColours& colours)
{
    const auto horizontal = isHorizontalStyle (style);
    const auto isTwoVal = style == juce::Slider::TwoValueVertical || style == juce::Slider::TwoValueHorizontal;
    const auto isThreeVal = style == juce::Slider::ThreeValueVertical || style == juce::Slider::ThreeValueHorizontal;
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    // Track thickness is a quarter of the cross size, at most 6 px: a horizontal slider 20 px tall
    // gets 5.
    const auto trackWidth = juce::jmin (6.0f, (horizontal ? fh : fw) * 0.25f);
    // Horizontal tracks run left to right along the middle; vertical ones run from the bottom up
    // to the top.
    const juce::Point<float> startPoint (horizontal ? fx : fx + fw * 0.5f, horizontal ? fy + fh * 0.5f : fy + fh);
    const juce::Point<float> endPoint (horizontal ? fx + fw : startPoint.x, horizontal ? startPoint.y : fy);
    strokeTrack (g, startPoint, endPoint, trackWidth, colours.backgroundTrack);

    // Two- and three-value positions come without the x and y offsets, as the base look and
    // feel places them.
    auto along = [horizontal, fw, fh] (float position)
    {
        return horizontal ? juce::Point<float> (position, fh * 0.5f) : juce::Point<float> (fw * 0.5f, position);
    };

    juce::Point<float> minPoint, maxPoint;

    if (isTwoVal || isThreeVal)
    {
        minPoint = along (minSliderPos);
        // A three-value slider's value track runs from the min position to the current value, not
        // to the max.
        maxPoint = along (isThreeVal ? sliderPos : maxSliderPos);
    }
    else
    {
        // A single-value track starts at the track's start, so it fills from the left or the
        // bottom to the value.
        minPoint = startPoint;
        maxPoint = horizontal ? juce::Point<float> (sliderPos, fy + fh * 0.5f) : juce::Point<float> (fx + fw * 0.5f, sliderPos);
    }

    strokeTrack (g, minPoint, maxPoint, trackWidth, colours.valueTrack);

    // Two-value sliders get no thumb, only the two pointers below; the thumb is a circle whose
    // width equals getSliderThumbRadius, centred on the value end of the track.
    if (! isTwoVal)
    {
        const auto thumbWidth = (float) lookAndFeel.getSliderThumbRadius (slider);
        g.setColour (colours.thumb);
        g.fillEllipse (juce::Rectangle<float> (thumbWidth, thumbWidth).withCentre (maxPoint));
    }

    if (! (isTwoVal || isThreeVal))
        return;

    // For a horizontal slider 20 px tall: trackWidth is 5, sr is min(5, 8) = 5 and the pointer
    // size is 10.
    const auto sr = juce::jmin (trackWidth, (horizontal ? fh : fw) * 0.4f);
    const auto pointerColour = slider.findColour (juce::Slider::thumbColourId);
    const auto size = trackWidth * 2.0f;

    if (horizontal)
    {
        // The min pointer sits above the track and the max pointer below it, clamped inside the
        // slider: with y 0, height 20 and size 10 their tops are at 0 and 10.
        lookAndFeel.drawPointer (g, minSliderPos - sr, juce::jmax (0.0f, fy + fh * 0.5f - size), size, pointerColour, 2);
        lookAndFeel.drawPointer (g, maxSliderPos - trackWidth, juce::jmin (fy + fh - size, fy + fh * 0.5f), size, pointerColour, 4);
    }
    else
    {
        lookAndFeel.drawPointer (g, juce::jmax (0.0f, fx + fw * 0.5f - size), minSliderPos - trackWidth, size, pointerColour, 1);
        lookAndFeel.drawPointer (g, juce::jmin (fx + fw - size, fx + fw * 0.5f), maxSliderPos - sr, size, pointerColour, 3);
    }
}

juce::Rectangle<float> LookAndFeelDrawing::getBarArea (const juce::Slider& slider, int x, int y, int width, int height, float sliderPos)
{
    // Vertical bars fill from sliderPos down to the bottom, inset half a pixel and one pixel
    // narrower so the edges stay inside.
    if (slider.getSliderStyle() == juce::Slider::LinearBarVertical)
        return { (float) x + 0.5f, sliderPos, (float) width - 1.0f, (float) y + (float) height - sliderPos };

    // Horizontal bars fill from x to sliderPos: with x 0 and sliderPos 120 the bar is 120 wide.
    return { (float) x, (float) y + 0.5f, sliderPos - (float) x, (float) height - 1.0f };
}

juce::Path LookAndFeelDrawing::createDotShape (float height)
{
    juce::Path dot;
    // A circle of the given diameter at the origin; callers scale it to fit, so its size only sets
    // the starting scale.
    dot.addEllipse (0.0f, 0.0f, height, height);
    return dot;
}

juce::Font LookAndFeelDrawing::fitToWidth (juce::Font font, const juce::String& text, float width, float minimumHorizontalScale)
{
    // JUCE fits a text whose squeezed width stays strictly below the width: a little room keeps
    // a text shrunk to the edge from rounding into the ellipsis.
    constexpr float room = 0.98f;

    // A scale of zero or below falls back to JUCE's default minimum horizontal scale.
    const auto squeeze = minimumHorizontalScale > 0.0f ? minimumHorizontalScale
                                                       : juce::Font::getDefaultMinimumHorizontalScaleFactor();
    // The width is measured on the trimmed text and then reduced by the horizontal squeeze
    // drawFittedText may apply.
    const auto needed = font.getStringWidthFloat (text.trim()) * squeeze;
    const auto available = width * room;

    // Multi-line text and non-positive widths keep the font as it is. With a 200 px text, a
    // squeeze of 1 and a width of 150, the limit is 147, so the height is scaled by 147/200.
    if (needed > available && available > 0.0f && ! text.containsAnyOf ("\r\n"))
        font.setHeight (font.getHeight() * available / needed);

    return font;
}

int LookAndFeelDrawing::linesThatFit (int height, const juce::Font& font)
{
    // The result is at least one line even when the height is below the font height; 50 px with a
    // 20 px font gives 2.
    return juce::jmax (1, (int) ((float) height / font.getHeight()));
}
} // namespace vantor
