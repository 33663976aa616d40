#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** Why no output setup can be taken from an Arena folder, told to the user: where the program
    looked and what it expects to find there. Empty when the folder names a setup file that
    exists (whether it holds screens is the import's business). Reads only whether files exist
    and the preferences file that findOutputSetupFile reads. */
juce::String describeMissingOutputSetup (const juce::File& arenaFolder);
} // namespace vantor
