#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include "MessageLoop.h"

namespace vantor::test
{
/** A window on the (virtual) display: a top-level component whose first child stands for the
    program's main content (it takes the keyboard focus, as the real one does); components under
    test are added after it, so they lie in front. */
class TestWindow
{
public:
    explicit TestWindow (int width = 800, int height = 600)
    {
        top.setBounds (0, 0, width, height);
        content.setWantsKeyboardFocus (true);
        content.setBounds (top.getLocalBounds());
        top.addAndMakeVisible (content);
        top.addToDesktop (0);
        top.setVisible (true);
        pumpMessagesUntil ([this] { return top.isShowing(); }, 3000);
    }

    ~TestWindow()
    {
        top.removeFromDesktop();
    }

    void add (juce::Component& component, juce::Rectangle<int> bounds)
    {
        top.addAndMakeVisible (component);
        component.setBounds (bounds);
    }

    /** Gives the window the X input focus, which JUCE needs before any component takes the
        keyboard focus. */
    bool focus()
    {
        auto* peer = top.getPeer();
        peer->grabFocus();
        return pumpMessagesUntil ([peer] { return peer->isFocused(); }, 3000);
    }

    juce::ComponentPeer& peer() { return *top.getPeer(); }

    juce::Component top;
    juce::Component content;
};

/** Real mouse and key events through a window's peer, with the modifier keys set explicitly
    (JUCE reads the current modifiers at every event). Positions are in the window's
    coordinates. */
class InputDriver
{
public:
    explicit InputDriver (juce::Component& topLevel) : top (topLevel) {}

    void move (juce::Point<float> where, juce::ModifierKeys keys = {}) { send (where, keys); }

    void press (juce::Point<float> where, juce::ModifierKeys keys = {},
                int button = juce::ModifierKeys::leftButtonModifier)
    {
        send (where, keys);
        time += 1000; // never a double click
        send (where, keys.withFlags (button));
        pressed = button;
    }

    void drag (juce::Point<float> where, juce::ModifierKeys keys = {}) { send (where, keys.withFlags (pressed)); }

    void release (juce::Point<float> where, juce::ModifierKeys keys = {})
    {
        send (where, keys);
        pressed = 0;
    }

    void click (juce::Point<float> where, juce::ModifierKeys keys = {})
    {
        press (where, keys);
        release (where, keys);
    }

    /** A press on one point, a drag through the others and a release on the last. */
    void stroke (std::initializer_list<juce::Point<float>> points, juce::ModifierKeys keys = {})
    {
        auto it = points.begin();
        press (*it, keys);
        juce::Point<float> last = *it;
        for (++it; it != points.end(); ++it)
            drag (last = *it, keys);
        release (last, keys);
    }

    void key (const juce::KeyPress& keyPress)
    {
        juce::ModifierKeys::currentModifiers = keyPress.getModifiers();
        top.getPeer()->handleKeyPress (keyPress);
        juce::ModifierKeys::currentModifiers = {};
        // Text editors answer Return, Escape and focus changes through posted messages.
        pumpMessagesFor (5);
    }

    void wheel (juce::Point<float> where, float deltaY, juce::ModifierKeys keys = {})
    {
        juce::ModifierKeys::currentModifiers = keys;
        juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
        top.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, where, time += 10, details);
    }

private:
    void send (juce::Point<float> where, juce::ModifierKeys keys)
    {
        juce::ModifierKeys::currentModifiers = keys;
        top.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, keys,
                                         juce::MouseInputSource::defaultPressure,
                                         juce::MouseInputSource::defaultOrientation, time += 10);
    }

    juce::Component& top;
    juce::int64 time = juce::Time::currentTimeMillis();
    int pressed = 0;
};

/** Clicks into a text field (a click selects its whole text, as the program's fields do), types
    a text and presses Return; false when the field never took the keyboard focus. */
inline bool typeIntoField (TestWindow& window, InputDriver& input, juce::Component& field, juce::TextEditor& editor,
                           const juce::String& text)
{
    if (! window.focus())
        return false;
    input.click (window.top.getLocalPoint (&field, field.getLocalBounds().getCentre()).toFloat());
    if (! pumpMessagesUntil ([&] { return editor.hasKeyboardFocus (true); }, 3000))
        return false;
    for (auto c : text)
        input.key (juce::KeyPress (c, {}, c));
    input.key (juce::KeyPress (juce::KeyPress::returnKey));
    return true;
}

/** How many pixels of an image have exactly this colour. */
inline int countPixels (const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == colour)
                ++count;
    return count;
}

/** Runs a drawing call on a fresh transparent image of the given size. */
template <typename Draw>
juce::Image drawn (int width, int height, Draw&& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        draw (g);
    }
    return image;
}

/** A software renderer that notes every glyph drawn through it, in order. */
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit GlyphRecorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        glyphs.add (glyphNumber);
        fonts.add (getFont());
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    juce::Array<int> glyphs;
    juce::Array<juce::Font> fonts;
};

/** Whether painting the component (with its children) draws exactly the glyphs of `text` in
    the face it draws in: a text cut short shows fewer glyphs and an ellipsis's dots. */
inline testing::AssertionResult drawsWholeText (juce::Component& component, const juce::String& text)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        component.paintEntireComponent (g, true);
    }

    if (recorder.glyphs.isEmpty())
        return testing::AssertionFailure() << "no text drawn";

    juce::Array<int> allGlyphs, expectedGlyphs;
    juce::Array<float> offsets;
    recorder.fonts.getFirst().getGlyphPositions (text, allGlyphs, offsets);
    for (int i = 0; i < allGlyphs.size(); ++i)
        if (! juce::CharacterFunctions::isWhitespace (text[i]))
            expectedGlyphs.add (allGlyphs[i]);

    if (recorder.glyphs != expectedGlyphs)
        return testing::AssertionFailure() << recorder.glyphs.size() << " glyphs drawn for the "
                                           << expectedGlyphs.size() << " of \"" << text << "\"";
    return testing::AssertionSuccess();
}
} // namespace vantor::test

namespace vantor::test
{
/** Lets the message loop deliver what is already posted (asynchronous focus changes and the like). */
inline void pumpPostedMessagesOnce()
{
    pumpMessagesFor (20);
}
} // namespace vantor::test
