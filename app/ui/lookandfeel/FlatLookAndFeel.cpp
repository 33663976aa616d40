/*
 * Implements the pill-shaped flat look. It is a LookAndFeel_V4 built on a colour scheme from the
 * flat palette, in which buttons, labels, text editors and combo boxes fill rounded rectangles
 * whose radius is half their height. Popup menu items and non-bar slider tracks are drawn by
 * LookAndFeelDrawing with colours picked here, and the tick mark is a dot. Fonts are the default
 * sans serif, bold for buttons, and sized from the component's height with caps.
 */
#include "lookandfeel/FlatLookAndFeel.h"

#include "text/Fonts.h"
#include "lookandfeel/LookAndFeelDrawing.h"
#include "lookandfeel/Palette.h"

namespace vantor
{
namespace
{
    // This blue fills both the default-text and menu-text slots of the scheme.
    const juce::Colour flatText { 0xFF45BAFF };

    juce::LookAndFeel_V4::ColourScheme flatScheme()
    {
        using namespace Palette;
        // In LookAndFeel_V4's scheme order these are window, widget and menu background, outline,
        // default text, default fill, highlighted text, highlighted fill and menu text, so orange
        // is used only as the highlighted fill.
        return { flatAccentDarkestColour, flatAccentDarkColour, flatAccentColour, flatAccentDarkestColour,
                 flatText, flatAccentColour, flatAccentDarkColour, flatOrangeColour, flatText };
    }

    float halfAlphaWhenDisabled (const juce::Component& component)
    {
        return component.isEnabled() ? 1.0f : 0.5f;
    }
}

FlatLookAndFeel::FlatLookAndFeel() : juce::LookAndFeel_V4 (flatScheme())
{
    // Popup menus get their own highlight colours here, which override the scheme's orange
    // highlighted fill for menu rows.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::flatAccentColour);
    setColour (juce::PopupMenu::highlightedTextColourId, Palette::flatAccentDarkColour);
}

juce::Path FlatLookAndFeel::getTickShape (float height)
{
    return LookAndFeelDrawing::createDotShape (height);
}

void FlatLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                            bool highlighted, bool down)
{
    // A disabled button ignores the colour passed in and uses its own button colour; pressed or
    // toggled on then overrides either one.
    auto colour = button.isEnabled() ? backgroundColour : button.findColour (juce::TextButton::buttonColourId);

    if (down || button.getToggleState())
        colour = button.findColour (juce::TextButton::buttonOnColourId);
    if (highlighted || button.hasKeyboardFocus (true))
        colour = colour.withMultipliedSaturation (1.3f);

    // The half-pixel inset and the size less one keep the edge inside the bounds: a 30 px tall
    // button gets a 29 px pill with a radius of 14.5.
    const auto height = (float) juce::jmax (0, button.getHeight() - 1);
    g.setColour (colour);
    g.fillRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, button.getWidth() - 1), height, height / 2.0f);
}

juce::Font FlatLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return Fonts::defaultSansSerif (juce::jmin ((float) buttonHeight / 2.0f, 20.0f), juce::Font::bold);
}

void FlatLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    // Held down and toggled on share the on-text colour, and only the off colour halves its alpha
    // when the button is disabled.
    const auto on = down || button.getToggleState();

    g.setFont (font);
    g.setColour (on ? button.findColour (juce::TextButton::textColourOnId)
                    : button.findColour (juce::TextButton::textColourOffId).withMultipliedAlpha (halfAlphaWhenDisabled (button)));

    // The text layout of JUCE's version 2 text button: indents that keep the text off the
    // rounded ends.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // For a 100x30 button that is not connected: the font is 15, so fontHeight is 9 and cornerSize
    // is 15, giving indents of min(9, 2 + 7) = 9 on each side, a text width of 82 and a yIndent of
    // min(4, 9) = 4.
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = button.getWidth() - leftIndent - rightIndent;

    // A button too narrow for both indents draws no text at all.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          juce::Justification::centred, 2);
}

void FlatLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    // The width argument is unused; the pill spans the editor's local bounds with half the given
    // height as its radius.
    g.fillRoundedRectangle (editor.getLocalBounds().toFloat(), (float) height / 2.0f);
}

void FlatLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
    // The outline is a plain square 1 px rectangle that does not follow the rounded background.
    g.drawRect (editor.getLocalBounds(), 1);
}

void FlatLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // Fills a plain rectangle in this look and feel's window background colour, with no rounded
    // corners.
    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (0, 0, width, height);
}

void FlatLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                         bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                         const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon, const juce::Colour* textColour)
{
    const auto menuText = findColour (juce::PopupMenu::textColourId);
    // The plain text and the separator both use the menu text colour; the other two values are the
    // popup highlight colours set in the constructor.
    LookAndFeelDrawing::drawPopupMenuItem (g, *this, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                           text, shortcutKeyText, icon, textColour,
                                           { menuText, menuText, findColour (juce::PopupMenu::highlightedBackgroundColourId),
                                             findColour (juce::PopupMenu::highlightedTextColourId) });
}

juce::Font FlatLookAndFeel::getPopupMenuFont()
{
    // The size is a fixed 20 px; LookAndFeelDrawing::drawPopupMenuItem shrinks it when the row is
    // too short.
    return Fonts::defaultSansSerif (20.0f);
}

void FlatLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    // Integer division sets the radius, so an odd height of 25 gives a radius of 12.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, (float) (height / 2));

    // The chevron's points lie 22, 18 and 13 px in from the right edge, and it is 5 px tall around
    // the middle row.
    const auto middle = (float) (height / 2);
    juce::Path chevron;
    chevron.startNewSubPath ((float) width - 22.0f, middle - 2.0f);
    chevron.lineTo ((float) width - 18.0f, middle + 3.0f);
    chevron.lineTo ((float) width - 13.0f, middle - 2.0f);

    // The outline colour serves as the chevron's colour, faded to 0.2 alpha when the box is
    // disabled.
    g.setColour (box.findColour (juce::ComboBox::outlineColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (chevron, juce::PathStrokeType (2.0f));
}

void FlatLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    // The font comes from the label's own look and feel, which may differ from this one.
    const auto font = label.getLookAndFeel().getLabelFont (label);
    // The label's bounds are in the combo box's coordinates, so the placeholder lands where the
    // label sits inside the box.
    const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getBounds());

    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (0.5f));
    g.setFont (font);
    g.drawFittedText (box.getTextWhenNothingSelected(), textArea, juce::Justification::centred,
                      LookAndFeelDrawing::linesThatFit (textArea.getHeight(), font),
                      label.getMinimumHorizontalScale());
}

void FlatLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (label.getLocalBounds().toFloat(), (float) label.getHeight() / 2.0f);

    // While the label is being edited, its editor draws the text, so only the background is
    // filled.
    if (label.isBeingEdited())
        return;

    const auto font = getLabelFont (label);
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (halfAlphaWhenDisabled (label)));
    g.setFont (font);
    // A tall label may wrap: a 60 px label with a 20 px font allows 3 lines.
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(),
                      LookAndFeelDrawing::linesThatFit (label.getHeight(), font), 1.0f);
}

juce::Font FlatLookAndFeel::getLabelFont (juce::Label& label)
{
    // The font is half the label height, capped at 20: a 30 px label gets 15 and a 60 px label
    // gets 20.
    return Fonts::defaultSansSerif (juce::jmin ((float) label.getHeight() / 2.0f, 20.0f));
}

void FlatLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPos, float minSliderPos, float maxSliderPos,
                                        juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Bar styles fill only the value area, in the slider's own track colour; the other styles take
    // their colours from this look and feel instead.
    if (slider.isBar())
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.fillRect (LookAndFeelDrawing::getBarArea (slider, x, y, width, height, sliderPos));
        return;
    }

    // The track colour fills two of the three SliderColours slots and the text-box text colour
    // fills the third; which role each one plays follows SliderColours' field order.
    const auto track = findColour (juce::Slider::trackColourId);
    LookAndFeelDrawing::drawSliderTrack (g, *this, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider,
                                         { track, findColour (juce::Slider::textBoxTextColourId), track });
}
} // namespace vantor
