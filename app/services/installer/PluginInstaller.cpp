/*
 * Installs the plugin libraries from a zip archive held in memory into a subfolder of the media
 * server's effects folder. installMissingPlugins unpacks without overwriting, and only when some
 * named plugin is absent and the archive's directory shows an entry not in place. reinstallPlugins
 * first deletes the named libraries, retrying with a cancellable message while the message loop
 * runs, then unpacks every entry with overwrite. Each library is written through AtomicFileWriter,
 * and the first entry that fails stops the unpacking and is reported to the user. Both paths
 * return false when getArenaFolder (7) gives no existing folder.
 */
#include "installer/PluginInstaller.h"

#include "io/AtomicFileWriter.h"
#include "setup/OutputSetupReader.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace vantor
{
namespace
{
const juce::String installFolderName { "Vantor" };
const juce::String removalTitle { "Can't update plugins" };
const juce::String removalMessage { "This happens when Resolume is running, please close Resolume to continue..." };

bool isUsableFolder (const juce::File& folder)
{
    // The empty File is ruled out first, so a path that was never found is not asked about as a
    // directory.
    return folder != juce::File() && folder.isDirectory();
}

/** Writes one entry of the archive into `folder`, leaving an existing file alone unless
    `overwrite`. A library is replaced whole or not at all: one cut short (a full disk) would
    reach the media server as a broken plugin, and JUCE's own unpacking takes a failed write
    for a good one. A failure is a sentence that names the file and says why. */
juce::Result unzipEntry (juce::ZipFile& zip, int index, const juce::File& folder, bool overwrite)
{
    // Callers pass indices below getNumEntries, so the entry exists.
    const auto& entry = *zip.getEntry (index);
    const auto file = folder.getChildFile (entry.filename);
    const auto failed = [] (const juce::String& what, const juce::File& where, const juce::String& reason)
    {
        return juce::Result::fail ("I couldn't " + what + " " + where.getFullPathName() + ": " + reason + ".");
    };

    // An entry whose name resolves outside `folder`, such as "../x.so" landing beside it, is
    // refused before anything is written.
    if (entry.isSymbolicLink || ! file.isAChildOf (folder))
        return juce::Result::fail ("I couldn't install " + entry.filename + ": the archive holds it as a link or outside its folder.");
    // A name ending in '/' is a folder entry of the zip: it is created and no data is read for it.
    if (entry.filename.endsWithChar ('/'))
    {
        const auto made = file.createDirectory();
        return made.wasOk() ? made : failed ("make the folder", file, made.getErrorMessage());
    }
    // Without overwrite, an existing file counts as installed, so installMissingPlugins leaves
    // libraries already present untouched.
    if (file.exists() && ! overwrite)
        return juce::Result::ok();
    if (const auto made = file.getParentDirectory().createDirectory(); made.failed())
        return failed ("make the folder", file.getParentDirectory(), made.getErrorMessage());

    const std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    if (in == nullptr)
        return failed ("install", file, "the archive's copy of it cannot be read");
    // The writer is told whether the byte count copied equals the entry's uncompressed size, so a
    // stream that ends early is reported as a failure.
    const auto written = AtomicFileWriter::replace (file, [&] (juce::OutputStream& out)
    {
        return out.writeFromInputStream (*in, -1) == entry.uncompressedSize;
    });
    if (written.failed())
        return failed ("install", file, written.getErrorMessage());
    // The installed file keeps the time stored in the archive.
    file.setLastModificationTime (entry.fileTime);
    return written;
}
} // namespace

PluginInstaller::PluginInstaller (UiBehaviour& userInterface, PluginArchive pluginArchive, PluginRemovalWait removalWait)
    : ui (userInterface), archive (pluginArchive), wait (removalWait)
{
}

const juce::StringArray& PluginInstaller::getPluginNames()
{
    // Names without extension; getLibraryFileName adds ".dll" or ".so" for the platform.
    static const juce::StringArray names { "FxVantor", "FxVantorBlend", "FxDrumel", "FxDrumelBlend",
                                           "FxKelsin", "FxKelsinEffect", "FxPelgro", "FxSorvik",
                                           "FxFasko", "FxTesca", "FxVelt", "FxMorvin" };
    return names;
}

juce::String PluginInstaller::getLibraryFileName (const juce::String& pluginName)
{
   #if JUCE_WINDOWS
    return pluginName + ".dll";
   #else
    return pluginName + ".so";
   #endif
}

juce::File PluginInstaller::getEffectsFolder()
{
    const auto arena = getArenaFolder (7);
    // An empty File when no arena folder is found, rather than a child of the empty path.
    return arena == juce::File() ? juce::File() : arena.getChildFile ("Extra Effects");
}

//==============================================================================
bool PluginInstaller::reinstallPlugins (const juce::StringArray& pluginNames)
{
    if (! isUsableFolder (getArenaFolder (7)))
        return false;

    const auto effects = getEffectsFolder();
    juce::StringArray fileNames;
    for (const auto& name : pluginNames)
        fileNames.add (getLibraryFileName (name));

    // Unpacking over libraries that Arena still holds open would fail half-way; the next start
    // tries the whole reinstall again.
    if (! removePlugins (effects, fileNames))
        return false;

    return unzipPlugins (effects, true);
}

bool PluginInstaller::installMissingPlugins (const juce::StringArray& pluginNames)
{
    if (! isUsableFolder (getArenaFolder (7)))
    {
        ui.showMessage ("Error installing plugins",
                        "I couldn't find the Resolume effects folder. Is Resolume installed on this machine?",
                        { "OK" });
        return false;
    }

    const auto effects = getEffectsFolder();
    juce::StringArray present;
    // Only files directly in the effects folder are listed, and they are compared without
    // extension, so "FxVelt" matches FxVelt.dll or FxVelt.so there.
    for (const auto& file : effects.findChildFiles (juce::File::findFiles, false))
        present.add (file.getFileNameWithoutExtension());

    bool allPresent = true;
    for (const auto& name : pluginNames)
        allPresent = allPresent && present.contains (name);

    // Short-circuiting keeps the cost low: the archive's directory is read only when a name is
    // absent, and unpacking runs only when an entry is also missing.
    return allPresent || ! lacksArchiveEntries (effects) || unzipPlugins (effects, false);
}

bool PluginInstaller::lacksArchiveEntries (const juce::File& effectsFolder) const
{
    // An empty archive has nothing to install, so nothing counts as missing.
    if (archive.data == nullptr || archive.size == 0)
        return false;

    // Reading the archive's directory is enough to see that every library is in place; only a
    // missing one is worth unpacking for, at every start of the program.
    const auto target = effectsFolder.getChildFile (installFolderName);
    juce::MemoryInputStream stream (archive.data, archive.size, false);
    const juce::ZipFile zip (stream);

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        // Backslashes become slashes so names stored with Windows separators resolve to nested
        // paths and folder entries are recognised by their trailing '/'.
        const auto path = zip.getEntry (i)->filename.replaceCharacter ('\\', '/');
        const auto file = target.getChildFile (path);
        const bool folder = path.endsWithChar ('/');
        if (! file.isAChildOf (target) || ! (folder ? file.isDirectory() : file.existsAsFile()))
            return true;
    }
    return false;
}

//==============================================================================
bool PluginInstaller::removeOnce (const juce::File& effectsFolder, const juce::StringArray& fileNames)
{
    bool removedAll = true;
    for (const auto& name : fileNames)
    {
        // Looks in the effects folder itself first, then in the install subfolder.
        auto file = effectsFolder.getChildFile (name);
        if (! file.exists())
            file = effectsFolder.getChildFile (installFolderName).getChildFile (name);

        // A file that is not there counts as removed; only a failed delete makes the caller retry.
        if (file.exists() && ! file.deleteFile())
            removedAll = false;
    }
    return removedAll;
}

bool PluginInstaller::removePlugins (const juce::File& effectsFolder, const juce::StringArray& fileNames)
{
    const auto giveUpAt = juce::Time::getMillisecondCounterHiRes() + wait.giveUpAfterMs;
    // Shared because the dialog's callback can run, or outlive this call, after the loop has
    // returned.
    auto gaveUp = std::make_shared<bool> (false);
    bool told = false;

    for (;;)
    {
        const bool removed = removeOnce (effectsFolder, fileNames);
        const bool outOfTime = juce::Time::getMillisecondCounterHiRes() >= giveUpAt;

        // Removal is tried once more even after a cancel or timeout, and the result reflects that
        // last attempt.
        if (removed || *gaveUp || outOfTime)
        {
            if (told)
                ui.dismissMessage (removalMessage);
            return removed;
        }

        if (! told)
        {
            told = true;
            // The dialog's only button, Cancel, is index 0; once set, the flag stays true.
            ui.showMessage (removalTitle, removalMessage, { "Cancel" }, [gaveUp] (int button)
            {
                *gaveUp = *gaveUp || button == 0;
            });
        }

        // Start-up waits here, so the message loop must keep running for the dialog.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (wait.retryIntervalMs);
    }
}

bool PluginInstaller::unzipPlugins (const juce::File& effectsFolder, bool overwrite)
{
    const auto target = effectsFolder.getChildFile (installFolderName);
    // A missing archive counts as success, with nothing written.
    if (archive.data == nullptr || archive.size == 0)
        return true;

    juce::MemoryInputStream stream (archive.data, archive.size, false);
    juce::ZipFile zip (stream);

    // What an unpacking cut short by the end of the program left: nothing writes here now.
    AtomicFileWriter::removeStaleTemporaryFiles (target, juce::Time::getCurrentTime());
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        // Entries written before a failure stay in place; a later restart runs the unpacking
        // again.
        if (const auto unzipped = unzipEntry (zip, i, target, overwrite); unzipped.failed())
        {
            ui.showMessage ("Error unzipping plugins",
                            unzipped.getErrorMessage() + " Please restart the app, it will automatically try again...",
                            { "OK" });
            return false;
        }
    }
    return true;
}
} // namespace vantor
