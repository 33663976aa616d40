// Installing the plugin libraries into a private HOME's Arena folder, from an archive made by the
// test and from the archive this build packs.

#include "EmbeddedPluginArchive.h"
#include "installer/PluginInstaller.h"
#include "io/AtomicFileWriter.h"

#include "MessageLoop.h"
#include "RecordingUi.h"
#include "TemporaryHome.h"
#include "TestPluginArchive.h"

#if JUCE_LINUX
 #include "TinyDisk.h"

 #include <sys/inotify.h>
 #include <unistd.h>
#endif

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
class PluginInstallerTest : public testing::Test
{
protected:
    // Members are constructed before this body runs, so the folder is created inside the temporary
    // home, and each test starts with only the top folder present.
    PluginInstallerTest()
    {
        arena().createDirectory();
    }

    // The libraries end up two levels below this folder: in the effects folder, then in its Vantor
    // subfolder.
    static juce::File arena() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Resolume Arena"); }
    static juce::File effects() { return arena().getChildFile ("Extra Effects"); }
    static juce::File installed() { return effects().getChildFile ("Vantor"); }

    // Called with an empty name further down, it serves as the bare library suffix.
    static juce::String fileName (const juce::String& plugin) { return PluginInstaller::getLibraryFileName (plugin); }

    // Names come in the installer's plugin order, so comparisons sort both sides first.
    static juce::StringArray allFileNames()
    {
        juce::StringArray names;
        for (const auto& plugin : PluginInstaller::getPluginNames())
            names.add (fileName (plugin));
        return names;
    }

    /** The names of the files directly in a folder, sorted. */
    static juce::StringArray filesIn (const juce::File& folder)
    {
        juce::StringArray names;
        // The search is non-recursive and finds files only, so filesIn (effects()) does not list
        // the Vantor subfolder or anything inside it.
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
            names.add (file.getFileName());
        names.sort (false);
        return names;
    }

    // A failing ASSERT here ends only this helper, not the calling test.
    static void place (const juce::File& file, const juce::String& content)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (content));
    }

    /** The removal wait a test can afford: a fifth of a second. */
    PluginInstaller makeInstaller (PluginArchive source, PluginRemovalWait wait = { 20, 200 })
    {
        // Every message the installer shows is recorded in ui, which the tests inspect afterwards.
        return PluginInstaller (ui, source, wait);
    }

    TemporaryHome home;
    RecordingUi ui;
    TestPluginArchive archive;
};

// Takes its argument by value, so the caller's list keeps its order.
juce::StringArray sorted (juce::StringArray names)
{
    names.sort (false);
    return names;
}

TEST_F (PluginInstallerTest, FreshReinstallUnpacksEveryLibraryIntoTheVantorFolder)
{
    auto installer = makeInstaller (archive.get());

    // All plugin names are passed, so every library in the test archive is unpacked.
    EXPECT_TRUE (installer.reinstallPlugins (PluginInstaller::getPluginNames()));

    EXPECT_EQ (filesIn (installed()), sorted (allFileNames()));
    EXPECT_EQ (installed().getChildFile (fileName ("FxMorvin")).loadFileAsString(),
               TestPluginArchive::contentOf (fileName ("FxMorvin")));
    EXPECT_TRUE (ui.messages.empty());
}

TEST_F (PluginInstallerTest, ReinstallMovesAnOldTopLevelInstallationIntoTheVantorFolder)
{
    for (const auto& name : allFileNames())
        place (effects().getChildFile (name), "old");
    place (effects().getChildFile ("SomeoneElses.so"), "theirs");

    EXPECT_TRUE (makeInstaller (archive.get()).reinstallPlugins (PluginInstaller::getPluginNames()));

    // Only the unrelated file is left at the top level; every old copy is gone from there.
    EXPECT_EQ (filesIn (effects()), juce::StringArray ("SomeoneElses.so"));
    EXPECT_EQ (filesIn (installed()), sorted (allFileNames()));
    // The library's content must be the archive's, not the "old" text.
    EXPECT_EQ (installed().getChildFile (fileName ("FxVantor")).loadFileAsString(),
               TestPluginArchive::contentOf (fileName ("FxVantor")));
}

TEST_F (PluginInstallerTest, InstallMissingRestoresOneRemovedLibraryAndLeavesTheOthers)
{
    auto installer = makeInstaller (archive.get());
    ASSERT_TRUE (installer.reinstallPlugins (PluginInstaller::getPluginNames()));
    // A present library must not be overwritten, even when its content differs from the archive's.
    place (installed().getChildFile (fileName ("FxVelt")), "patched by hand");
    ASSERT_TRUE (installed().getChildFile (fileName ("FxTesca")).deleteFile());

    EXPECT_TRUE (installer.installMissingPlugins (PluginInstaller::getPluginNames()));

    EXPECT_EQ (filesIn (installed()), sorted (allFileNames()));
    EXPECT_EQ (installed().getChildFile (fileName ("FxVelt")).loadFileAsString(), "patched by hand");
}

// Libraries found directly in the effects folder count as installed, so nothing is unpacked and no
// Vantor folder appears.
TEST_F (PluginInstallerTest, InstallMissingLeavesTwelveTopLevelLibrariesAlone)
{
    for (const auto& name : allFileNames())
        place (effects().getChildFile (name), "old");

    EXPECT_TRUE (makeInstaller (archive.get()).installMissingPlugins (PluginInstaller::getPluginNames()));

    EXPECT_FALSE (installed().exists());
}

TEST_F (PluginInstallerTest, MissingEffectsFolderIsCreated)
{
    // Only the top folder exists here; both the effects folder and its Vantor folder have to be
    // created.
    EXPECT_TRUE (makeInstaller (archive.get()).installMissingPlugins (PluginInstaller::getPluginNames()));

    EXPECT_EQ (filesIn (installed()), sorted (allFileNames()));
}

TEST_F (PluginInstallerTest, WithoutAnArenaFolderNothingIsWritten)
{
    ASSERT_TRUE (arena().deleteRecursively());
    auto installer = makeInstaller (archive.get());

    // Reinstalling fails without showing anything, while installing the missing plugins fails with
    // exactly one error message, and neither call recreates the top folder.
    EXPECT_FALSE (installer.reinstallPlugins (PluginInstaller::getPluginNames()));
    EXPECT_TRUE (ui.messages.empty());

    EXPECT_FALSE (installer.installMissingPlugins (PluginInstaller::getPluginNames()));
    ASSERT_EQ (ui.messages.size(), 1u);
    EXPECT_EQ (ui.messages[0].title, "Error installing plugins");
    EXPECT_FALSE (arena().exists());
}

TEST_F (PluginInstallerTest, AnEntryThatCannotBeWrittenIsReported)
{
    // A plain file sits where the Vantor folder has to be, so creating that folder fails.
    place (installed(), "a file where the folder should be");

    EXPECT_FALSE (makeInstaller (archive.get()).unzipPlugins (effects(), true));

    ASSERT_EQ (ui.messages.size(), 1u);
    EXPECT_EQ (ui.messages[0].title, "Error unzipping plugins");
    EXPECT_EQ (ui.messages[0].buttons, juce::StringArray ("OK"));
    // Which folder, and the system's reason, before what to do about it.
    const auto& text = ui.messages[0].text;
    EXPECT_TRUE (text.startsWith ("I couldn't make the folder " + installed().getFullPathName() + ": ")) << text;
    EXPECT_TRUE (text.endsWith (". Please restart the app, it will automatically try again...")) << text;
    // This is longer than the message with an empty reason only if the system's reason is not
    // empty.
    EXPECT_GT (text.length(), ("I couldn't make the folder " + installed().getFullPathName()
                               + ": . Please restart the app, it will automatically try again...").length()) << "a reason is given";
}

#if JUCE_LINUX
TEST_F (PluginInstallerTest, ALibraryThatDoesNotFitLeavesTheInstalledOneWhole)
{
    // Filling a disk needs root, so other users skip the test.
    if (geteuid() != 0)
        GTEST_SKIP() << "a full disk needs root";

    const auto library = installed().getChildFile (fileName ("FxVantor"));
    ASSERT_TRUE (installed().createDirectory());
    bool unpacked = true;
    // ASSERTs inside the lambda leave only the lambda; unpacked starts as true, so an early exit
    // there still fails the EXPECT_FALSE below.
    const bool ran = TinyDisk::run (installed(), [&]
    {
        place (library, "the installed library");
        // Fills the small disk so that no free byte remains for the unpacked library.
        ASSERT_TRUE (TinyDisk::leaveFree (installed(), 0));

        unpacked = makeInstaller (archive.get()).unzipPlugins (effects(), true);

        EXPECT_EQ (library.loadFileAsString(), "the installed library");
        // Only the old library and the filler file remain, so a partly written copy has been
        // removed.
        EXPECT_EQ (filesIn (installed()).joinIntoString (", "), fileName ("FxVantor") + ", filler") << "no temporary file is left";
    });
    if (! ran)
        GTEST_SKIP() << "no private mount namespace here";

    EXPECT_FALSE (unpacked);
    ASSERT_EQ (ui.messages.size(), 1u);
    EXPECT_EQ (ui.messages[0].title, "Error unzipping plugins");
    EXPECT_EQ (ui.messages[0].text, "I couldn't install " + library.getFullPathName()
                                        + ": No space left on device. Please restart the app, it will automatically try again...");
}

// A media server loads every library in its effects folder, maybe while the installer writes
// one: a library goes there under its own name only once it is whole, by a rename.
TEST_F (PluginInstallerTest, ALibraryTakesItsNameOnlyOnceItIsWhole)
{
    ASSERT_TRUE (installed().createDirectory());
    // The descriptor is non-blocking, so read returns -1 once all queued events are drained, which
    // ends the loop below.
    const int watcher = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE (watcher, 0);
    ASSERT_GE (::inotify_add_watch (watcher, installed().getFullPathName().toRawUTF8(), IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO), 0);

    EXPECT_TRUE (makeInstaller (archive.get()).reinstallPlugins (PluginInstaller::getPluginNames()));

    juce::StringArray created, written, movedIn;
    // The buffer is aligned for inotify_event so each record can be read in place through the
    // cast.
    alignas (inotify_event) char events[65536];
    for (auto length = ::read (watcher, events, sizeof (events)); length > 0; length = ::read (watcher, events, sizeof (events)))
    {
        for (const char* next = events; next < events + length;)
        {
            const auto& event = *reinterpret_cast<const inotify_event*> (next);
            // An event with len 0 carries no file name, so it is recorded as an empty name.
            const auto name = juce::String::fromUTF8 (event.len > 0 ? event.name : "");
            if ((event.mask & IN_CREATE) != 0)
                created.add (name);
            if ((event.mask & IN_CLOSE_WRITE) != 0)
                written.add (name);
            if ((event.mask & IN_MOVED_TO) != 0)
                movedIn.add (name);
            // Each record is the fixed header followed by len bytes of name, so the next record
            // starts that far on.
            next += sizeof (inotify_event) + event.len;
        }
    }
    ::close (watcher);

    const auto libraryExtension = fileName ("");
    // There is one creation per library, and each uses a temporary name rather than a library
    // name.
    EXPECT_EQ (created.size(), allFileNames().size());
    for (const auto& name : created)
    {
        EXPECT_FALSE (name.endsWithIgnoreCase (libraryExtension)) << name;
        EXPECT_TRUE (AtomicFileWriter::isTemporaryFileName (name)) << name;
    }
    for (const auto& name : written)
        EXPECT_FALSE (name.endsWithIgnoreCase (libraryExtension)) << name << " was written under a library's name";
    // Library names appear only as rename targets, exactly once each.
    EXPECT_EQ (sorted (movedIn), sorted (allFileNames()));
}
#endif

// An installation cut short (the program killed while it wrote a library) leaves a temporary
// file; the next installation removes it, whichever version of the program named it.
TEST_F (PluginInstallerTest, LeftoversOfAnInstallationCutShortGoBeforeTheNextOne)
{
    auto installer = makeInstaller (archive.get());
    ASSERT_TRUE (installer.reinstallPlugins (PluginInstaller::getPluginNames()));
    ASSERT_TRUE (installed().getChildFile (fileName ("FxTesca")).deleteFile());
    const juce::StringArray leftovers { "." + fileName ("FxTesca") + "_temp1a2b3c4d.tmp", // this version's
                                        ".FxTesca_temp5e6f" + fileName ("") };               // an earlier one's
    for (const auto& name : leftovers)
    {
        place (installed().getChildFile (name), "half a library");
        // Both leftovers are backdated an hour, so they are older than the install that follows.
        ASSERT_TRUE (installed().getChildFile (name).setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1)));
    }
    // An unrelated file in the same folder must survive the cleanup.
    place (installed().getChildFile ("notes.txt"), "the user's");

    EXPECT_TRUE (installer.installMissingPlugins (PluginInstaller::getPluginNames()));

    auto expected = allFileNames();
    expected.add ("notes.txt");
    EXPECT_EQ (filesIn (installed()), sorted (expected));
    EXPECT_TRUE (ui.messages.empty());
}

/** A folder in place of a library: it cannot be deleted while it holds a file, the way Arena
    holding a library open keeps it from being deleted on Windows. */
void blockRemoval (const juce::File& library)
{
    // A directory that holds a file cannot be deleted, so its removal keeps failing until that
    // file is gone.
    library.createDirectory();
    library.getChildFile ("in use").replaceWithText ("held");
}

TEST_F (PluginInstallerTest, LastingRemovalFailureEndsAfterTheBoundedWait)
{
    blockRemoval (effects().getChildFile (fileName ("FxDrumel")));

    // With the default wait of 200 the removal never succeeds, so reinstalling gives up and
    // returns false.
    EXPECT_FALSE (makeInstaller (archive.get()).reinstallPlugins (PluginInstaller::getPluginNames()));

    ASSERT_EQ (ui.messages.size(), 1u);
    EXPECT_EQ (ui.messages[0].title, "Can't update plugins");
    EXPECT_EQ (ui.messages[0].text, "This happens when Resolume is running, please close Resolume to continue...");
    // The same message that was shown must have been taken down when the wait ended.
    EXPECT_EQ (ui.dismissed, juce::StringArray (ui.messages[0].text));
    EXPECT_FALSE (installed().exists()) << "nothing is unpacked over libraries still in use";
}

TEST_F (PluginInstallerTest, TheUserCanGiveUpWaiting)
{
    blockRemoval (effects().getChildFile (fileName ("FxDrumel")));
    // The recorded UI answers the wait message with button 0, which ends the wait long before its
    // 60000 limit.
    ui.messageAnswer = 0;

    // Without giving up this would wait a minute.
    EXPECT_FALSE (makeInstaller (archive.get(), { 20, 60000 }).reinstallPlugins (PluginInstaller::getPluginNames()));

    EXPECT_EQ (ui.messages.size(), 1u);
    EXPECT_FALSE (installed().exists());
}

TEST_F (PluginInstallerTest, RemovalThatSucceedsLaterClosesTheMessageAndInstalls)
{
    const auto blocked = effects().getChildFile (fileName ("FxDrumel"));
    blockRemoval (blocked);
    // The message loop keeps running during the wait; this stands for Arena being closed.
    juce::Timer::callAfterDelay (100, [blocked] { blocked.getChildFile ("in use").deleteFile(); });

    EXPECT_TRUE (makeInstaller (archive.get(), { 20, 60000 }).reinstallPlugins (PluginInstaller::getPluginNames()));

    EXPECT_EQ (ui.messages.size(), 1u);
    // The wait message is taken down once the removal goes through, and the install then
    // continues.
    EXPECT_EQ (ui.dismissed.size(), 1);
    EXPECT_FALSE (blocked.exists());
    EXPECT_EQ (filesIn (installed()), sorted (allFileNames()));
}

TEST_F (PluginInstallerTest, TheEmbeddedArchiveHoldsBuiltLibrariesAtItsRoot)
{
    const auto embedded = getEmbeddedPluginArchive();
    // The stream reads the embedded bytes in place without copying them, so embedded must outlive
    // stream and zip.
    juce::MemoryInputStream stream (embedded.data, embedded.size, false);
    juce::ZipFile zip (stream);

    juce::StringArray entries;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        // Every entry must be named as a library and must not be empty.
        EXPECT_TRUE (allFileNames().contains (entry->filename)) << entry->filename;
        EXPECT_GT (entry->uncompressedSize, 0);
        entries.add (entry->filename);
    }

    EXPECT_TRUE (makeInstaller (embedded).reinstallPlugins (PluginInstaller::getPluginNames()));
    // The comparison is with the archive's own entries, and each installed size must equal its
    // entry's uncompressed size.
    EXPECT_EQ (filesIn (installed()), sorted (entries));
    for (int i = 0; i < zip.getNumEntries(); ++i)
        EXPECT_EQ (installed().getChildFile (zip.getEntry (i)->filename).getSize(), zip.getEntry (i)->uncompressedSize);
}
} // namespace
