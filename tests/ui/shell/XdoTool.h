#pragma once

#include <juce_graphics/juce_graphics.h>

/** Real input for the program under test, through xdotool and the X server's test extension:
    the events arrive exactly as a user's keyboard and mouse would send them, at the window
    that has the input focus or under the pointer. Each call returns once xdotool has sent its
    events; the program handles them later. */
namespace XdoTool
{
    /** Runs xdotool with these arguments; whether it succeeded. */
    bool run (const juce::StringArray& arguments);

    /** Whether the window has the keyboard focus. */
    bool isFocused (unsigned long window);

    /** Presses and releases a key combination in xdotool's notation, e.g. "ctrl+shift+z". */
    bool key (const juce::String& combination);

    /** Moves the pointer there (screen coordinates) and clicks the left button. */
    bool click (juce::Point<int> position);

    /** Clicks each position in turn with a pause between the clicks, all in one xdotool call
        so that no process start stretches the pauses. */
    bool clickEach (const juce::Array<juce::Point<int>>& positions, int pauseMs);

    /** Presses the left button at the first point, moves through the others in small steps and
        releases it at the last. */
    bool drag (const juce::Array<juce::Point<int>>& path);
}
