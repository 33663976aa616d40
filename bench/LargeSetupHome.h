#pragma once

#include "GeneratedSetup.h"

namespace vantor::LargeSetupHome
{
inline bool writeFile (const juce::File& file, const juce::String& text)
{
    return file.getParentDirectory().createDirectory() && file.replaceWithText (text);
}

/** Makes `home` a home folder whose Arena uses a generated output setup of `numScreens` screens
    of `slicesPerScreen` slices (or of the same slices in one screen), with the achievements' messages switched off (they would cover
    the window being measured). The setup file, or a file that does not exist when something
    could not be written. */
inline juce::File write (const juce::File& home, int numScreens, int slicesPerScreen, bool inOneScreen = false)
{
    const auto arena = home.getChildFile ("Documents/Resolume Arena");
    const auto setup = arena.getChildFile ("Presets/Advanced Output/Large.xml");
    const bool written =
        writeFile (arena.getChildFile ("Preferences/AdvancedOutput.xml"),
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<XmlState name=\"AdvancedOutput\" presetFile=\"Large\"/>\n")
        && writeFile (setup, GeneratedSetup::makeText (numScreens, slicesPerScreen, 12, inOneScreen))
        && writeFile (home.getChildFile ("Documents/Vantor/preferences/preferences.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<preferences>\n  <achievements show=\"0\"/>\n</preferences>\n");
    return written ? setup : home.getChildFile ("not written");
}
} // namespace vantor::LargeSetupHome
