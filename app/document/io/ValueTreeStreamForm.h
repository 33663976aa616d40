#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** The value markers of juce::var's binary form, as ValueTree::writeToStream writes them: after
    a value's compressed byte count comes one of these, then the payload. */
namespace ValueTreeStreamForm
{
enum VarMarker : juce::uint8
{
    markerInt = 1,
    markerBoolTrue = 2,
    markerBoolFalse = 3,
    markerDouble = 4,
    markerString = 5,
    markerInt64 = 6,
    markerArray = 7,
    markerBinary = 8,
    markerUndefined = 9
};
} // namespace ValueTreeStreamForm
} // namespace vantor
