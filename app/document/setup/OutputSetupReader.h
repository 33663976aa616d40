#pragma once

#include "setup/Screen.h"

#include <juce_core/juce_core.h>

namespace vantor
{
/*  Reading Resolume Arena's "Advanced Output" setup: where Arena 6 and 7 keep it, the
    composition size, and the screens with their slices. Stateless; every call that takes a file
    reads it once. A missing, unreadable or malformed file never fails: it yields the defaults
    stated below. */

/** The user's Documents folder with "Resolume Arena 6" for version 6 and "Resolume Arena" for
    version 7; for any other version the Documents folder itself. Empty when there is no
    Documents folder. */
juce::File getArenaFolder (int version);

/** The setup file Arena currently uses: the preset named by "presetFile" in the folder's
    "Preferences/AdvancedOutput.xml" (whether or not the preset exists), or that file itself when
    it names none. Empty when the preferences file is missing or not XML, or when the preset name
    would lead out of "Presets/Advanced Output/". */
juce::File findOutputSetupFile (const juce::File& arenaFolder);

/** The composition's width and height in pixels; 1920 x 1080 whatever cannot be read. */
juce::Point<int> readCompositionSize (const juce::File& setupFile);

/** The setup's screens in file order, each with its slices in reverse file order; empty when the
    file cannot be read or holds no screens. */
juce::Array<Screen> readOutputSetupScreens (const juce::File& setupFile);

/** The same two readings from a setup already parsed (nullptr when parsing failed), so that an
    import which needs both parses the file only once. */
juce::Point<int> readCompositionSize (const juce::XmlElement* setupDocument);
juce::Array<Screen> readOutputSetupScreens (const juce::XmlElement* setupDocument);
} // namespace vantor
