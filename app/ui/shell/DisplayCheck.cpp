// JUCE declares its X window system (and Xlib's names with it) only where this is set before
// its header is first included; it stays in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "shell/DisplayCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
namespace
{
    // What JUCE's window system opens where DISPLAY is not set.
    const juce::String fallbackDisplay { ":0.0" };

    /** Whether the display answers, through the X library JUCE loads itself. */
    bool opens (const juce::String& name)
    {
        auto& x = *juce::X11Symbols::getInstance();
        // Without the library every call answers nothing: no display either.
        x.loadAllSymbols();
        auto* display = x.xOpenDisplay (name.toRawUTF8());
        if (display != nullptr)
            x.xCloseDisplay (display);
        // JUCE's window system loads the library again when it starts.
        juce::X11Symbols::deleteInstance();
        return display != nullptr;
    }
}

juce::String DisplayCheck::describeMissingDisplay()
{
    const auto named = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    const auto tried = named.isNotEmpty() ? named : fallbackDisplay;
    if (opens (tried))
        return {};

    const auto notice = "Vantor needs a graphical display; ";
    if (named.isEmpty())
        return notice + juce::String ("DISPLAY is not set, and it could not open the display \"") + tried + "\".";
    return notice + juce::String ("it could not open the display \"") + tried + "\".";
}
} // namespace vantor
