#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** A viewport that leaves every key alone, so the arrow keys pressed while the step row has the
    focus reach the main window's keyboard map instead of scrolling the row. */
class NoKeyViewport : public juce::Viewport
{
public:
    using juce::Viewport::Viewport;

    bool keyPressed (const juce::KeyPress&) override { return false; }
};
} // namespace vantor
