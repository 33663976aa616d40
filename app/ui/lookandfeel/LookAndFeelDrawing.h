#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vantor
{
/** Drawing that the program's look and feels share and that differs between them only in its
    colours: pop-up menu items and the track-and-thumb sliders. */
class LookAndFeelDrawing
{
public:
    struct MenuItemColours
    {
        juce::Colour separator;                        ///< drawn at alpha 0.3
        juce::Colour text;                             ///< for items that bring no colour of their own
        juce::Colour highlightFill;
        std::optional<juce::Colour> highlightedText;   ///< none: highlighted items keep their text colour
    };

    /** A menu item in the flat style: a highlight fill instead of a frame, a dot for a tick, a
        thin arrow for a submenu and the shortcut right-aligned in a smaller font. The font is the
        look and feel's pop-up menu font, shrunk to fit the item. */
    static void drawPopupMenuItem (juce::Graphics& g, juce::LookAndFeel& lookAndFeel, const juce::Rectangle<int>& area,
                                   bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                   const juce::String& text, const juce::String& shortcutKeyText,
                                   const juce::Drawable* icon, const juce::Colour* itemColour,
                                   const MenuItemColours& colours);

    struct SliderColours
    {
        juce::Colour backgroundTrack, valueTrack, thumb;
    };

    /** A linear slider that is not a bar: a round-ended background track, the value track over
        it, a round thumb (not for two-value sliders) and, for two- and three-value sliders, the
        two pointers in the slider's own thumb colour. */
    static void drawSliderTrack (juce::Graphics& g, juce::LookAndFeel_V4& lookAndFeel, int x, int y, int width, int height,
                                 float sliderPos, float minSliderPos, float maxSliderPos,
                                 juce::Slider::SliderStyle style, juce::Slider& slider, const SliderColours& colours);

    /** The slider's value bar of a bar-style slider: (x, y + 0.5, sliderPos - x, h - 1) across,
        (x + 0.5, sliderPos, w - 1, y + h - sliderPos) upright. */
    static juce::Rectangle<float> getBarArea (const juce::Slider& slider, int x, int y, int width, int height, float sliderPos);

    /** A dot of the given height: the tick of every menu and tick box. */
    static juce::Path createDotShape (float height);

    /** The font, made smaller where one line of the text would not fit the width even squeezed
        to the minimum horizontal scale (0: JUCE's default squeeze), so that drawFittedText draws
        the whole text rather than cutting it short with an ellipsis. The layout's widths were
        made for the Windows faces; the wider faces that stand in for them elsewhere need this. */
    static juce::Font fitToWidth (juce::Font font, const juce::String& text, float width, float minimumHorizontalScale);

    /** The number of whole lines of a font that fit into a height, at least one. */
    static int linesThatFit (int height, const juce::Font& font);

private:
    LookAndFeelDrawing() = delete;
};
} // namespace vantor
