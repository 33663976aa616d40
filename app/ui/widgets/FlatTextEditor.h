#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantor
{
/** A pill-shaped single-line text field with a bold font that shrinks until the text fits. It
    commits on Return or when it loses the focus, restores the committed text on Escape, and then
    hands the keyboard focus back to the main content (the first child of its top-level window),
    which owns the program's keyboard map. Edits in progress are not reported. */
class FlatTextEditor : public juce::Component
{
public:
    FlatTextEditor (juce::Colour fillColour, juce::Colour textColour);

    /** Told the new text after a commit that changed it; set by the owner. */
    std::function<void (const juce::String&)> onTextChanged;

    /** Shows a text without notification (fitting the font again when it changed), then hands
        the focus back. */
    void setText (const juce::String& newText);

    /** The committed text. */
    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Takes the editor's text when it changed (and reports it), then hands the focus back. */
    void commit();

    /** Puts the caret at the start and, when the focus lies in this field, gives it to the main
        content. */
    void releaseFocus();

    /** Shrinks the bold font from 0.666 of the height by steps of 0.9 (to 0.393 at the least)
        until the text fits, then centres the editor on the text's height. */
    void fitFont();

    juce::TextEditor& getEditor() noexcept { return editor; }

private:
    void applyFont (float factor);

    juce::TextEditor editor;
    juce::String text;
    juce::Colour fillColour, textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatTextEditor)
};
} // namespace vantor
