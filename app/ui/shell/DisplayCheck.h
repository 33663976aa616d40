#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** Whether the program will find the graphical display it needs (X11). JUCE's window system,
    started without one, crashes on the first window; this asks first, before JUCE starts. */
class DisplayCheck
{
public:
    /** Empty when the display JUCE opens (DISPLAY, or ":0.0" where that is not set) answers;
        otherwise one line for the user saying that the program needs a graphical display and
        which display it tried. */
    static juce::String describeMissingDisplay();

private:
    DisplayCheck() = delete;
};
} // namespace vantor
