#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** Keys shared by several parts of the show document. Every other key is written as a literal
    where it is used; these only save repeated lookups in JUCE's string pool. */
namespace DocumentIds
{
inline const juce::Identifier id { "id" };
inline const juce::Identifier sequence { "sequence" };
inline const juce::Identifier step { "step" };
inline const juce::Identifier steps { "steps" };
inline const juce::Identifier last { "last" };
inline const juce::Identifier screens { "screens" };
inline const juce::Identifier sequences { "sequences" };
inline const juce::Identifier grid { "grid" };
inline const juce::Identifier appState { "appState" };
inline const juce::Identifier views { "views" };
} // namespace DocumentIds
} // namespace vantor
