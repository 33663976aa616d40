#pragma once

#include "installer/PluginArchive.h"
#include "installer/PluginRemovalWait.h"
#include "model/UiBehaviour.h"

#include <juce_core/juce_core.h>

namespace vantor
{
/** Installs the plugin libraries that the program carries as one zip archive into the media
    server's effects folder, "Extra Effects/Vantor" in the Arena 7 folder. Older installations put
    them straight into "Extra Effects"; removal looks in both places.

    Holds no state beyond what it is given. Runs on the message thread: while a library cannot be
    removed (Arena holds it open) it keeps the message loop running, so its dialog stays drawn. */
class PluginInstaller
{
public:
    PluginInstaller (UiBehaviour& ui, PluginArchive archive, PluginRemovalWait wait = {});

    /** The plugin libraries the program installs, without their file extension. */
    static const juce::StringArray& getPluginNames();

    /** A plugin library's file name on this system: ".dll" on Windows, ".so" elsewhere. */
    static juce::String getLibraryFileName (const juce::String& pluginName);

    /** The media server's "Extra Effects" folder; it may not exist. */
    static juce::File getEffectsFolder();

    /** Removes the named plugins wherever an earlier installation put them and unpacks the whole
        archive over the installation. False, silently, when there is no Arena folder, and false
        when removal was given up or the archive could not be unpacked completely. */
    bool reinstallPlugins (const juce::StringArray& pluginNames);

    /** Unpacks the archive without overwriting anything unless every named plugin lies directly
        in "Extra Effects". False, with a message, when there is no Arena folder, and when the
        archive could not be unpacked. */
    bool installMissingPlugins (const juce::StringArray& pluginNames);

    /** Deletes each file from "Extra Effects", or else from its "Vantor" folder. While a file
        that exists cannot be deleted it tells the user once and retries, until every file is
        gone (true) or the user gave up or the wait ran out (false). */
    bool removePlugins (const juce::File& effectsFolder, const juce::StringArray& fileNames);

    /** Unpacks every entry of the archive into the "Vantor" folder of `effectsFolder`, leaving
        existing files alone unless `overwrite`. Tells the user which file could not be written
        and why, and returns false, at the first entry that cannot be written. Temporary files
        that an unpacking cut short left there go first. */
    bool unzipPlugins (const juce::File& effectsFolder, bool overwrite);

private:
    /** Whether some entry of the archive is not in the "Vantor" folder of `effectsFolder`. */
    bool lacksArchiveEntries (const juce::File& effectsFolder) const;
    static bool removeOnce (const juce::File& effectsFolder, const juce::StringArray& fileNames);

    UiBehaviour& ui;
    PluginArchive archive;
    PluginRemovalWait wait;

    JUCE_DECLARE_NON_COPYABLE (PluginInstaller)
};
} // namespace vantor
