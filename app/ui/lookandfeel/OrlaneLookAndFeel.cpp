/*
 * Implements the program's default look and feel on top of LookAndFeel_V4, built from a colour
 * scheme of palette colours. Every font request passes through getTypefaceForFont, which sends the
 * default sans-serif name, and any face the Fonts mapping replaces, to Fonts::get with the font's
 * height and its bold and italic flags. Menu items and non-bar linear sliders are drawn by
 * LookAndFeelDrawing with this class's colours. Labels and combo box placeholders size their text
 * with linesThatFit and fitToWidth, and text editors get neither background nor outline.
 */
#include "lookandfeel/OrlaneLookAndFeel.h"

#include "text/Fonts.h"
#include "lookandfeel/LookAndFeelDrawing.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/VantorColourIds.h"

namespace vantor
{
namespace
{
    const juce::Colour orange { 0xFFFF920B };

    juce::LookAndFeel_V4::ColourScheme mainScheme()
    {
        using namespace Palette;
        // The nine colours follow JUCE's ColourScheme order: window background, widget background,
        // menu background, outline, default text, default fill, highlighted text, highlighted fill
        // and menu text. So orange is the default fill and the theme accent is the highlighted
        // fill.
        return { windowBackgroundColour, backgroundShade3Colour, backgroundShades[1], accentColour,
                 whiteColour, orange, whiteColour, themeAccentColour, whiteColour };
    }

    int styleFlagsOf (const juce::Font& font)
    {
        // Only bold and italic are carried over; any other style flag of the font is dropped
        // before the Fonts lookup.
        return (font.isBold() ? juce::Font::bold : 0) | (font.isItalic() ? juce::Font::italic : 0);
    }
}

OrlaneLookAndFeel::OrlaneLookAndFeel() : juce::LookAndFeel_V4 (mainScheme())
{
    // Fonts that ask for the default sans-serif face resolve through this name in
    // getTypefaceForFont below.
    setDefaultSansSerifTypefaceName (Fonts::segoeUi);
    setColour (VantorColourIds::svgButtonIcon, Palette::accentColour);
    setColour (VantorColourIds::svgButtonIconOn, orange);
}

juce::Typeface::Ptr OrlaneLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // JUCE would look the default face up by its name in the font's style flags, which finds no
    // slanted cut of the stand-in family: the mapping picks the cut by its style name instead.
    const auto face = font.getTypefaceName();
    // The face takes the mapped path when it is JUCE's default sans-serif placeholder, or when
    // Fonts::installedFamily returns a different name for it.
    if (face == juce::Font::getDefaultSansSerifFontName() || Fonts::installedFamily (face) != face)
    {
        // The placeholder name is replaced by Fonts::segoeUi before the lookup. A named face is
        // passed through as it is.
        const auto requested = face == juce::Font::getDefaultSansSerifFontName() ? Fonts::segoeUi : face;
        return juce::Typeface::createSystemTypefaceFor (Fonts::get (requested, font.getHeight(), styleFlagsOf (font)));
    }

    // Faces the mapping leaves unchanged keep JUCE's own lookup.
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

juce::Path OrlaneLookAndFeel::getTickShape (float height)
{
    return LookAndFeelDrawing::createDotShape (height);
}

void OrlaneLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool highlighted, bool down)
{
    // A toggled-on button uses the "on" colour even when it is not being pressed.
    const auto on = down || button.getToggleState();
    auto colour = button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);

    // Highlight brightens first and disabled then darkens, so a disabled, highlighted button ends
    // up darker than its plain colour.
    if (highlighted)
        colour = colour.brighter (0.1f);
    if (! button.isEnabled())
        colour = colour.darker (0.5f);

    g.setColour (colour);
    // The half-pixel inset keeps the edges on pixel centres. jmax stops a zero-sized button from
    // yielding a negative width or height.
    g.fillRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, button.getWidth() - 1),
                            (float) juce::jmax (0, button.getHeight() - 1), 2.0f);
}

juce::Font OrlaneLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Text is 95% of the button's height, e.g. 28.5 for a 30 px button.
    return Fonts::defaultSansSerif (0.95f * (float) buttonHeight);
}

void OrlaneLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    // The toggle state colours the face only; the text follows the press.
    auto colour = button.findColour (down ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);

    if (highlighted)
        colour = colour.brighter (0.1f);
    if (! button.isEnabled())
        colour = colour.darker (0.5f);

    // A zero-width button gets no text.
    if (button.getWidth() <= 0)
        return;

    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (colour);
    g.drawText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(), juce::Justification::centred, false);
}

// Both editor hooks are left empty, so nothing of the editor's frame is painted here.
void OrlaneLookAndFeel::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&) {}

void OrlaneLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

void OrlaneLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (Palette::backgroundShades[2]);
    g.fillRect (0, 0, width, height);
}

void OrlaneLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                           bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The separator takes the menu text colour (drawn at alpha 0.3 by LookAndFeelDrawing), item
    // text is white and the highlight is the light accent. nullopt keeps each highlighted item's
    // own text colour.
    LookAndFeelDrawing::drawPopupMenuItem (g, *this, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                           text, shortcutKeyText, icon, textColour,
                                           { findColour (juce::PopupMenu::textColourId), Palette::whiteColour,
                                             Palette::lightAccentColour, std::nullopt });
}

juce::Font OrlaneLookAndFeel::getPopupMenuFont()
{
    // A 20 px bold face is the starting size; LookAndFeelDrawing shrinks it to fit each item.
    return Fonts::defaultSansSerif (20.0f, juce::Font::bold);
}

void OrlaneLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    g.setColour (Palette::backgroundShades[1]);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f);

    // Integer division rounds the middle down, e.g. a height of 25 gives 12.
    const auto middle = (float) (height / 2);
    juce::Path chevron;
    // A V-shaped chevron 9 px wide: its arms end 2 px above the middle and its tip is 3 px below,
    // 11 px from the right edge.
    chevron.startNewSubPath ((float) width - 15.0f, middle - 2.0f);
    chevron.lineTo ((float) width - 11.0f, middle + 3.0f);
    chevron.lineTo ((float) width - 6.0f, middle - 2.0f);

    g.setColour (Palette::whiteColour);
    g.strokePath (chevron, juce::PathStrokeType (2.0f));
}

void OrlaneLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    // withAlpha (1.0f) forces the placeholder colour to be opaque.
    g.setColour (Palette::backgroundShade2Colour.withAlpha (1.0f));

    const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getBounds());
    // A horizontal scale of 1.0 forbids squeezing; long text wraps onto as many lines as fit the
    // height instead.
    g.drawFittedText (box.getTextWhenNothingSelected(), textArea, juce::Justification::centred,
                      LookAndFeelDrawing::linesThatFit (textArea.getHeight(), label.getFont()), 1.0f);
}

void OrlaneLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    // The background is filled even while the label is being edited; only the text is skipped
    // then.
    g.fillRoundedRectangle (label.getLocalBounds().toFloat(), 2.0f);

    if (label.isBeingEdited())
        return;

    auto font = getLabelFont (label);
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    const auto border = getLabelBorderSize (label);
    // The text area is a further 2 px inside the border on every side, but the line count below
    // uses the height inside the border only.
    const auto textArea = border.subtractedFrom (label.getLocalBounds()).reduced (2);
    const auto lines = LookAndFeelDrawing::linesThatFit (label.getHeight() - border.getTopAndBottom(), font);

    // Only a one-line label shrinks its font to fit the width, so its text is never cut short with
    // an ellipsis.
    if (lines == 1)
        font = LookAndFeelDrawing::fitToWidth (font, label.getText(), (float) textArea.getWidth(), label.getMinimumHorizontalScale());

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.setFont (font);
    g.drawFittedText (label.getText(), textArea, label.getJustificationType(), lines, label.getMinimumHorizontalScale());
}

juce::Font OrlaneLookAndFeel::getLabelFont (juce::Label& label)
{
    // Half the label's height, e.g. 15 px for a 30 px label.
    return Fonts::defaultSansSerif ((float) label.getHeight() / 2.0f);
}

void OrlaneLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float minSliderPos, float maxSliderPos,
                                          juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // A bar slider gets a 2 px outline in the background colour and a fill in the thumb colour.
    // The value part from getBarArea is then filled in the track colour.
    if (slider.isBar())
    {
        const juce::Rectangle<float> whole ((float) x, (float) y, (float) width, (float) height);
        g.setColour (slider.findColour (juce::Slider::backgroundColourId));
        g.drawRoundedRectangle (whole, 5.0f, 2.0f);
        g.setColour (slider.findColour (juce::Slider::thumbColourId));
        g.fillRoundedRectangle (whole, 5.0f);
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.fillRoundedRectangle (LookAndFeelDrawing::getBarArea (slider, x, y, width, height, sliderPos), 5.0f);
        return;
    }

    // Every other linear style uses a dark purple track, with the accent for both the value track
    // and the thumb.
    LookAndFeelDrawing::drawSliderTrack (g, *this, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider,
                                         { Palette::darkPurpleColour, Palette::accentColour, Palette::accentColour });
}
} // namespace vantor
