#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantor
{
/** The program's icon: its play button, the accent-blue disc with the triangle cut out, on a
    transparent square. Drawn from the same outline and colour as the button in the sequencer,
    so the icon follows the program's look without an image of its own to keep in step. */
class ProgramIcon
{
public:
    /** The icon at size × size pixels (ARGB). */
    static juce::Image draw (int size);

private:
    ProgramIcon() = delete;
};
} // namespace vantor
