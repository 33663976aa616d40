#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Real mouse events for a component on the desktop, sent through its window's peer the way
    the windowing system sends them, so the components under test see presses, drags and
    releases exactly as a user makes them. Positions are given in the coordinates of any
    component inside the window. */
class PeerMouse
{
public:
    explicit PeerMouse (juce::Component& anyComponentInWindow) : window (*anyComponentInWindow.getTopLevelComponent()) {}

    void moveTo (juce::Component& target, juce::Point<int> position) { send (target, position, {}); }

    void press (juce::Component& target, juce::Point<int> position, juce::ModifierKeys keys = {})
    {
        send (target, position, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
    }

    void dragTo (juce::Component& target, juce::Point<int> position, juce::ModifierKeys keys = {})
    {
        send (target, position, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
    }

    void release (juce::Component& target, juce::Point<int> position, juce::ModifierKeys keys = {})
    {
        send (target, position, keys.withoutMouseButtons());
    }

    /** A move to the component's centre, a press and a release there. */
    void click (juce::Component& target, juce::ModifierKeys keys = {})
    {
        const auto centre = target.getLocalBounds().getCentre();
        moveTo (target, centre);
        press (target, centre, keys);
        release (target, centre, keys);
    }

private:
    void send (juce::Component& target, juce::Point<int> position, juce::ModifierKeys keys)
    {
        auto* peer = window.getPeer();
        jassert (peer != nullptr);
        juce::ModifierKeys::currentModifiers = keys;
        // Each event a second after the previous, so no two presses look like a double click.
        time += 1000;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                window.getLocalPoint (&target, position).toFloat(), keys,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Component& window;
    juce::int64 time = juce::Time::currentTimeMillis();
};

/** A plain window for component tests: on the desktop and visible for its lifetime. */
class TestWindow : public juce::Component
{
public:
    explicit TestWindow (juce::Rectangle<int> area)
    {
        setOpaque (true);
        setBounds (area);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~TestWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};
