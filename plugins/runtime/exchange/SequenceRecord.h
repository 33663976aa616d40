#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** A sequence as the plugins read it from "sequences.dat". */
struct SequenceRecord
{
    /** For each step index, the uniqueIds of the slices lit in that step. */
    juce::Array<juce::Array<juce::int64>> steps;
    juce::String name;
    juce::int64 uid = 0;
};
} // namespace vantor
