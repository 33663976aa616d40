#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** A view as the plugins read it from "views.dat": its name, id and the slices it shows. */
struct ViewRecord
{
    juce::String name;
    juce::int64 id = 0;
    /** The "id" of each child, in file order. */
    juce::Array<juce::int64> sliceIds;
};
} // namespace vantor
