#pragma once

#include "setup/Screen.h"

namespace vantor::test
{
/** A rectangular slice named after its id; its centre is the rectangle's centre. */
inline Slice makeRectangularSlice (juce::int64 id, float x, float y, float w, float h)
{
    Slice slice;
    slice.uniqueId = id;
    slice.name = "Slice " + juce::String (id);
    slice.inputRect.addRectangle (x, y, w, h);
    slice.output = slice.inputRect;
    return slice;
}

/** A screen named after its id holding these slices. */
inline Screen makeScreenOf (juce::int64 id, juce::Array<Slice> slices)
{
    Screen screen;
    screen.uniqueId = id;
    screen.name = "Screen " + juce::String (id);
    screen.slices = std::move (slices);
    return screen;
}
} // namespace vantor::test
