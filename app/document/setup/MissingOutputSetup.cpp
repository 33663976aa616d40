/*
 * Turns the checks that finding an output setup file goes through into one message for the user.
 * The tests run in the same order in which findOutputSetupFile can fail: no folder, no folder on
 * disk, no preferences file, a preferences file that yields no setup, and a named preset that is
 * absent. An empty string means a setup file was found and exists.
 */
#include "setup/MissingOutputSetup.h"

#include "setup/OutputSetupReader.h"

namespace vantor
{
namespace
{
    // Must match the path findOutputSetupFile reads, or the messages would point at a different
    // file than the one that was checked.
    const juce::String preferencesPath = "Preferences/AdvancedOutput.xml";

    juce::String quoted (const juce::File& file)
    {
        return file.getFullPathName().quoted();
    }

    juce::String whatIsExpected()
    {
        return "Arena writes its output setup there the first time it runs: the setup in use is named in \""
               + preferencesPath + "\" and kept in \"Presets/Advanced Output\".";
    }

    juce::String whatToDo()
    {
        return "Once Arena has run and its output is set up, press \"Relink\" in the File tab to bring its slices in.";
    }
}

juce::String describeMissingOutputSetup (const juce::File& arenaFolder)
{
    // An empty File is what getArenaFolder returns when there is no Documents folder.
    if (arenaFolder == juce::File())
        return "No output setup: there is no Documents folder, where Arena keeps its own. " + whatToDo();

    if (! arenaFolder.isDirectory())
        return "No output setup: I looked for Arena's folder at " + quoted (arenaFolder) + " and it is not there. "
               + whatIsExpected() + " " + whatToDo();

    const auto preferences = arenaFolder.getChildFile (preferencesPath);
    if (! preferences.existsAsFile())
        return "No output setup: Arena's folder " + quoted (arenaFolder) + " has no \"" + preferencesPath + "\". "
               + whatIsExpected() + " " + whatToDo();

    // An empty result here means the preferences file did not parse, or that its preset name would
    // have led out of the presets folder.
    const auto setupFile = findOutputSetupFile (arenaFolder);
    if (setupFile == juce::File())
        return "No output setup: " + quoted (preferences) + " cannot be read or names no preset in \"Presets/Advanced Output\". "
               + whatToDo();

    // The preferences file names a preset, but no file exists at that path.
    if (! setupFile.existsAsFile())
        return "No output setup: " + quoted (preferences) + " names the preset " + quoted (setupFile)
               + ", which is not there. " + whatToDo();

    // Empty means nothing is missing, so there is nothing to tell.
    return {};
}
} // namespace vantor
