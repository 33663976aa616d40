/*
 * Wraps a transparent TextEditor inside a pill painted in the fill colour. Return and focus loss
 * both commit, and Escape puts back the committed text; each of these then gives the focus back to
 * the top-level window's first child. Each new text or size refits the font.
 */
#include "widgets/FlatTextEditor.h"

#include "text/Fonts.h"

namespace vantor
{
namespace
{
    constexpr float largestFontFactor = 0.666f;
    constexpr float smallestFontFactorToShrink = 0.4f;
    // The tried factors are 0.666, 0.599, 0.539, 0.486, 0.437 and 0.393; the loop stops once the
    // factor is no longer above 0.4.
    constexpr float shrinkStep = 0.9f;
}

FlatTextEditor::FlatTextEditor (juce::Colour fill, juce::Colour textCol)
    : fillColour (fill), textColour (textCol)
{
    addAndMakeVisible (editor);

    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::highlightColourId, textColour);
    editor.setColour (juce::CaretComponent::caretColourId, textColour);
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xFFF5F5F5));

    editor.setJustification (juce::Justification::centred);
    editor.setSelectAllWhenFocused (true);

    editor.onReturnKey = [this] { commit(); };
    editor.onFocusLost = [this] { commit(); };
    editor.onEscapeKey = [this]
    {
        // Escape drops the edit by putting back the last committed text, without notification.
        editor.setText (text, false);
        releaseFocus();
    };
}

void FlatTextEditor::setText (const juce::String& newText)
{
    // Showing the same text again skips the refit but still gives up the focus.
    if (newText != text)
    {
        editor.setText (newText, false);
        text = newText;
        fitFont();
    }

    releaseFocus();
}

void FlatTextEditor::paint (juce::Graphics& g)
{
    g.setColour (fillColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) getHeight() / 2.0f);
}

void FlatTextEditor::resized()
{
    fitFont();
}

void FlatTextEditor::commit()
{
    // A commit that leaves the text as it was reports nothing.
    if (editor.getText() != text)
    {
        text = editor.getText();
        fitFont();

        if (onTextChanged)
            onTextChanged (editor.getText());
    }

    releaseFocus();
}

void FlatTextEditor::releaseFocus()
{
    editor.setCaretPosition (0);

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // The focus is only moved when it lies in this field or inside it, so setText never takes the
    // focus from another component.
    if (focused != this && ! isParentOf (focused))
        return;

    if (auto* content = getTopLevelComponent()->getChildComponent (0))
        if (content->isShowing())
            content->grabKeyboardFocus();
}

void FlatTextEditor::applyFont (float factor)
{
    // The size is kept at 0.1 or more, so a field with zero height still gets a usable font.
    const auto font = Fonts::defaultSansSerif (juce::jlimit (0.1f, 10000.0f, (float) getHeight() * factor), juce::Font::bold);
    editor.setFont (font);
    editor.applyFontToAllText (font);
}

void FlatTextEditor::fitFont()
{
    auto factor = largestFontFactor;
    applyFont (factor);

    // The editor always gets the field's whole width, so that is the width the text must fit
    // (its own width may still be that of a layout before the field had a size).
    const auto limit = (float) (getWidth() - editor.getHeight() / 2);

    while (editor.getFont().getStringWidthFloat (editor.getText()) > limit && factor > smallestFontFactorToShrink)
    {
        factor *= shrinkStep;
        applyFont (factor);
    }

    const auto height = juce::jmax (0, (int) (1.25f * editor.getFont().getHeight()));
    // For a field 30 high with font height 20, the editor is 25 high at y = (30 - 25) / 2 - 25 / 8
    // = 2 - 3 = -1, raised by an eighth of its height.
    editor.setBounds (0, (getHeight() - height) / 2 - height / 8, getWidth(), height);
}
} // namespace vantor
