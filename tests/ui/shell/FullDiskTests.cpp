#include "DialogProgramTest.h"
#include "FileMenuPoints.h"
#include "io/FileTimes.h"
#include "lookandfeel/Palette.h"
#include "ScreenRegions.h"

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

namespace
{
/** A full disk for one folder: a tiny file system mounted there in a mount namespace private
    to this test process and the program it starts, filled up by one file. Needs root; an object
    that could not make it says so with isReady. */
class FullFolder
{
public:
    explicit FullFolder (const juce::File& folderToFill, const juce::String& size = "64k")
        : folder (folderToFill)
    {
        if (geteuid() != 0 || ! folder.createDirectory())
            return;
        // Only this thread (and the processes it starts) sees the mounts made from now on.
        if (unshare (CLONE_NEWNS) != 0 || mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        mounted = mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, ("size=" + size).toRawUTF8()) == 0;
    }

    ~FullFolder()
    {
        if (mounted)
            umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    }

    bool isReady() const { return mounted; }

    /** Takes every free block (the files already there keep theirs). */
    bool fill()
    {
        juce::FileOutputStream filler (folder.getChildFile ("filler"));
        const juce::MemoryBlock page (4096, true);
        while (filler.write (page.getData(), page.getSize()) && filler.getStatus().wasOk())
            filler.flush();
        return filler.getStatus().failed();
    }

    bool makeRoom() { return folder.getChildFile ("filler").deleteFile(); }

    /** Gives back this many bytes of the filler (the file system counts in 4096-byte pages). */
    bool giveBack (juce::int64 bytes)
    {
        const auto filler = folder.getChildFile ("filler");
        return truncate (filler.getFullPathName().toRawUTF8(), filler.getSize() - bytes) == 0;
    }

private:
    juce::File folder;
    bool mounted = false;
};

class FullDiskTest : public DialogProgramTest
{
protected:
    static constexpr const char* nextStartTitle = "The next start would open another show";

    static constexpr const char* emptyProject = R"(<?xml version="1.0" encoding="UTF-8"?><Vantor version="4.0.3"/>)";

    juce::File lastUsedProject() const { return show.getDocuments().getChildFile ("Shows/Gig.xml"); }

    /** The last used project, holding emptyProject, on a full disk: the start-up's import is its
        first edit, and its save fails. Not ready where a full disk cannot be made. */
    std::unique_ptr<FullFolder> putLastUsedProjectOnFullDisk()
    {
        auto shows = std::make_unique<FullFolder> (lastUsedProject().getParentDirectory());
        if (! shows->isReady())
            return shows;
        EXPECT_TRUE (lastUsedProject().replaceWithText (emptyProject));
        EXPECT_TRUE (show.getAppFolder().getChildFile ("preferences/preferences.xml").replaceWithText (
            "<preferences><achievements show=\"0\"/><lastusedfile fullpathname=\"" + lastUsedProject().getFullPathName() + "\"/></preferences>"));
        EXPECT_TRUE (shows->fill());
        return shows;
    }

    /** A new disk over the program's folder hides the show's preferences: the same again,
        achievements off. */
    void writePreferencesOnTheNewDisk()
    {
        const auto preferences = show.getAppFolder().getChildFile ("preferences/preferences.xml");
        ASSERT_TRUE (preferences.create());
        ASSERT_TRUE (preferences.replaceWithText (
            R"(<?xml version="1.0" encoding="UTF-8"?><preferences><achievements show="0"/></preferences>)"));
    }
};

TEST_F (FullDiskTest, ASaveThatFindsTheDiskFullIsToldAndQuittingAsksFirst)
{
    const auto shows = putLastUsedProjectOnFullDisk();
    if (! shows->isReady())
        GTEST_SKIP() << "a full disk needs root and a private mount namespace";
    const auto project = lastUsedProject();

    auto program = start();

    // The failed save says so once, in a message that waits for nobody.
    const auto notice = waitForDialog (*program, saveErrorTitle);
    ASSERT_NE (notice, 0u) << "no message about the failed save";
    EXPECT_TRUE (show.getExchangeFile ("slices.dat").getSize() > 0) << "the plugins' files were written";
    ASSERT_TRUE (pressFirstButton (*program, notice, saveErrorTitle));

    // Leaving now would lose the edit: the program asks instead of quitting.
    program->requestClose();
    const auto question = waitForDialog (*program, questionTitle);
    ASSERT_NE (question, 0u) << "quitting did not ask";
    EXPECT_FALSE (program->getProcess().waitForExit (1000).has_value()) << "the program quit and dropped the edit";
    EXPECT_FALSE (project.loadFileAsString().contains ("screens"));

    // With room again, "Try again" saves and the program goes.
    ASSERT_TRUE (shows->makeRoom());
    ASSERT_TRUE (pressFirstButton (*program, question, questionTitle));
    const auto exitCode = program->getProcess().waitForExit (exitTimeoutMs);
    ASSERT_TRUE (exitCode.has_value()) << "the program did not quit after saving";
    EXPECT_EQ (*exitCode, 0) << program->getProcess().getOutput();
    EXPECT_TRUE (project.loadFileAsString().contains ("screens")) << "the edit is in the project";
}

// A logout while a save failed: quitting would ask about the edit, but nobody is there to
// answer, and no dialog on the screen may hold the end up.
TEST_F (FullDiskTest, TheSystemsEndAfterAFailedSaveAsksNothingAndLeavesTheProjectAsItWas)
{
    const auto shows = putLastUsedProjectOnFullDisk();
    if (! shows->isReady())
        GTEST_SKIP() << "a full disk needs root and a private mount namespace";

    auto program = start();
    ASSERT_NE (waitForDialog (*program, saveErrorTitle), 0u) << "no message about the failed save";

    ASSERT_EQ (::kill (program->getProcess().getPid(), SIGTERM), 0);
    const auto exitCode = program->getProcess().waitForExit (exitTimeoutMs);
    ASSERT_TRUE (exitCode.has_value()) << "the program is still running";
    EXPECT_EQ (*exitCode, 0) << program->getProcess().getOutput();
    EXPECT_EQ (lastUsedProject().loadFileAsString(), emptyProject);
}

// The sequence a user met: Save As onto a full disk. The save fails and says so, and no empty
// file of the chosen name stays behind for Load to list, then or once the program has ended.
TEST_F (FullDiskTest, ASaveAsOntoAFullDiskLeavesNoFileBehind)
{
    const auto elsewhere = show.getDocuments().getChildFile ("Elsewhere");
    FullFolder disk (elsewhere);
    if (! disk.isReady())
        GTEST_SKIP() << "a full disk needs root and a private mount namespace";
    ASSERT_TRUE (disk.fill());
    const auto chosen = elsewhere.getChildFile ("B.xml");

    auto program = start();
    ASSERT_NE (program->getWindow(), 0u);
    ASSERT_TRUE (waitUntil ([&]
    {
        return program->click (FileMenuPoints::fileTab) && program->click (FileMenuPoints::saveAsButton)
            && waitUntil ([&] { return ! desktop.findWindows (chooserTitle, program->getProcess().getPid()).isEmpty(); }, 1000);
    }, 8000)) << "Save As did not open its chooser";
    ASSERT_TRUE (chooseFile (*program, chosen));

    const auto notice = waitForDialog (*program, saveErrorTitle);
    ASSERT_NE (notice, 0u) << "no message about the failed save";
    EXPECT_FALSE (chosen.exists()) << "an empty file was left behind";
    ASSERT_TRUE (pressFirstButton (*program, notice, saveErrorTitle));

    program->requestClose();
    const auto question = waitForDialog (*program, questionTitle);
    ASSERT_NE (question, 0u) << "quitting did not ask";
    ASSERT_TRUE (pressButton (*program, question, questionTitle, 2)); // "Discard edits"
    const auto exitCode = program->getProcess().waitForExit (exitTimeoutMs);
    ASSERT_TRUE (exitCode.has_value()) << "the program is still running";
    EXPECT_FALSE (chosen.exists()) << "an empty file was left behind";
}

/** What comes while the question about the next start is open, after the user discarded edits
    whose save failed and the disk took the show again. */
enum class WhileAsked
{
    systemEnd,     // a logout: SIGTERM
    setupRewritten // Arena writes its setup again, as it was
};

void PrintTo (WhileAsked meanwhile, std::ostream* out)
{
    *out << (meanwhile == WhileAsked::systemEnd ? "SystemEnd" : "SetupRewritten");
}

class DiscardedEditsTest : public FullDiskTest, public testing::WithParamInterface<WhileAsked>
{
};

// The sequence a user met: the show's file and the preferences could not be written, the user
// quit and answered "Discard edits", and the disk had room again while the question about the
// next start was open. Nothing may write the edits given up: not the system's end, not the save
// that a new import of Arena's setup arms, not quitting then.
TEST_P (DiscardedEditsTest, StayUnwrittenWhateverComesWhileTheQuestionAboutTheNextStartIsOpen)
{
    const auto project = lastUsedProject();
    ASSERT_TRUE (project.getParentDirectory().createDirectory());
    ASSERT_TRUE (project.replaceWithText (emptyProject));
    const auto preferences = show.getAppFolder().getChildFile ("preferences/preferences.xml");
    ASSERT_TRUE (preferences.replaceWithText ("<preferences><achievements show=\"0\"/><lastusedfile fullpathname=\""
                                              + project.getFullPathName() + "\"/></preferences>"));

    auto program = start();
    ASSERT_NE (program->getWindow(), 0u);
    ASSERT_TRUE (waitUntil ([&] { return project.loadFileAsString().contains ("screens"); })) << "the start-up's save never came";
    juce::MemoryBlock kept;
    ASSERT_TRUE (project.loadFileAsData (kept));

    // Folders stand where the show and the preferences belong: an edit's save fails, and so does
    // the write of the preferences that comes with it.
    ASSERT_TRUE (project.deleteFile() && project.createDirectory());
    ASSERT_TRUE (preferences.deleteFile() && preferences.createDirectory());
    ASSERT_TRUE (program->key ("alt+Right"));
    const auto notice = waitForDialog (*program, saveErrorTitle);
    ASSERT_NE (notice, 0u) << "no message about the failed save";
    ASSERT_TRUE (pressFirstButton (*program, notice, saveErrorTitle));

    program->requestClose();
    const auto question = waitForDialog (*program, questionTitle);
    ASSERT_NE (question, 0u) << "quitting did not ask";
    ASSERT_TRUE (pressButton (*program, question, questionTitle, 2)); // "Discard edits"
    const auto nextStart = waitForDialog (*program, nextStartTitle);
    ASSERT_NE (nextStart, 0u) << "the program did not say the next start would miss the show";

    // The disk has room again.
    ASSERT_TRUE (project.deleteRecursively() && project.replaceWithData (kept.getData(), kept.getSize()));
    ASSERT_TRUE (preferences.deleteRecursively());
    const auto unchanged = [&]
    {
        juce::MemoryBlock now;
        return project.loadFileAsData (now) && now == kept;
    };

    if (GetParam() == WhileAsked::systemEnd)
    {
        ASSERT_EQ (::kill (program->getProcess().getPid(), SIGTERM), 0);
    }
    else
    {
        // The import rewrites "sequences.dat" whatever it finds; its save would follow a second later.
        const auto setup = show.getDocuments().getChildFile ("Resolume Arena/Presets/Advanced Output/Stage Show.xml");
        const auto sequences = show.getExchangeFile ("sequences.dat");
        const auto written = vantor::FileTimes::getModificationTimeMs (sequences);
        ASSERT_TRUE (setup.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5)));
        ASSERT_TRUE (waitUntil ([&] { return vantor::FileTimes::getModificationTimeMs (sequences) != written; }))
            << "the setup was not imported";
        EXPECT_FALSE (waitUntil ([&] { return ! unchanged(); }, 3000)) << "the import's save wrote the discarded edits";
        ASSERT_TRUE (pressButton (*program, nextStart, nextStartTitle, 1)); // "Quit anyway"
    }

    const auto exitCode = program->getProcess().waitForExit (exitTimeoutMs);
    ASSERT_TRUE (exitCode.has_value()) << "the program is still running";
    EXPECT_EQ (*exitCode, 0) << program->getProcess().getOutput();
    EXPECT_TRUE (unchanged()) << "the discarded edits were written:\n" << project.loadFileAsString();
}

INSTANTIATE_TEST_SUITE_P (Quitting, DiscardedEditsTest, testing::Values (WhileAsked::systemEnd, WhileAsked::setupRewritten),
                          [] (const auto& info) { return info.param == WhileAsked::systemEnd ? "SystemEnd" : "SetupRewritten"; });

// The sequence a user met: the program's whole folder on a small disk, edits saved until the
// disk is all but full, and the next start after the project file was cut short there.
TEST_F (FullDiskTest, AFullProgramFolderLosesNoSavedEditAcrossTheNextStart)
{
    FullFolder folder (show.getAppFolder(), "1m");
    if (! folder.isReady())
        GTEST_SKIP() << "a full disk needs root and a private mount namespace";
    ASSERT_NO_FATAL_FAILURE (writePreferencesOnTheNewDisk());
    const auto project = show.getAppFolder().getChildFile ("NewVantorDocument.xml");
    const juce::Rectangle<int> toolbarName { 280, 0, 1640, 50 }; // the document's name and the unsaved mark
    const auto showsUnsavedMark = [&] (RunningProgram& program)
    {
        return ! ScreenRegions::find (program.screenshot(), vantor::Palette::flatOrangeColour, toolbarName, 20).isEmpty();
    };
    const auto savedLastStep = [&] { return ShowReading::getLastStep (ShowReading::getSequences (show.readProject().get()), 0); };

    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);

        // Three edits, carried by one save.
        for (int edit = 0; edit < 3; ++edit)
            ASSERT_TRUE (program->key ("alt+Right"));
        ASSERT_TRUE (waitUntil ([&] { return savedLastStep() == 18; })) << "the edits were not saved";
        ASSERT_TRUE (waitUntil ([&] { return ! showsUnsavedMark (*program); }, 3000));

        // A fourth edit with a page of room left: its save cannot land whole.
        ASSERT_GT (project.getSize(), 4096) << "the project fits into the room left";
        ASSERT_TRUE (folder.fill());
        ASSERT_TRUE (folder.giveBack (4096));
        ASSERT_TRUE (program->key ("alt+Right"));

        const auto notice = waitForDialog (*program, saveErrorTitle);
        ASSERT_NE (notice, 0u) << "no message about the failed save";
        EXPECT_TRUE (showsUnsavedMark (*program)) << "the unsaved mark is missing";
        EXPECT_EQ (savedLastStep(), 18) << "the project was not kept whole";
        ASSERT_TRUE (pressFirstButton (*program, notice, saveErrorTitle));

        program->requestClose();
        EXPECT_NE (waitForDialog (*program, questionTitle), 0u) << "quitting did not ask";
        EXPECT_TRUE (program->getProcess().isRunning()) << "the program quit and dropped the edit";
    } // killed, as a user gives up on a machine whose disk is full

    // The project cut short as a write that ran out of room leaves it, with room again.
    ASSERT_TRUE (folder.makeRoom());
    juce::MemoryBlock cut;
    ASSERT_TRUE (project.loadFileAsData (cut));
    cut.setSize (4096);
    ASSERT_TRUE (project.replaceWithData (cut.getData(), cut.getSize()));
    juce::StringPairArray exchangeFiles;
    for (auto* name : { "sequences.dat", "views.dat", "slices.dat" })
        exchangeFiles.set (name, show.readExchangeFile (name).toBase64Encoding());

    std::unique_ptr<RunningProgram> program;
    const auto loadError = startShowing (program, loadErrorTitle);
    ASSERT_NE (loadError, 0u) << "the unreadable project was not told\n" << program->getProcess().getOutput();
    ASSERT_TRUE (pressFirstButton (*program, loadError, loadErrorTitle));

    // The start's own save goes elsewhere; then nothing touched what the user had.
    const auto standIn = show.getAppFolder().getChildFile ("NewVantorDocument 2.xml");
    EXPECT_TRUE (waitUntil ([&] { return juce::parseXML (standIn) != nullptr; }, 5000)) << "the document in use was not saved";
    juce::MemoryBlock kept;
    ASSERT_TRUE (project.loadFileAsData (kept));
    EXPECT_EQ (kept, cut) << "the unreadable project was changed";
    for (auto* name : { "sequences.dat", "views.dat", "slices.dat" })
        EXPECT_EQ (show.readExchangeFile (name).toBase64Encoding(), exchangeFiles[name]) << name << " was rewritten";
}

// The sequence a user met: the program's folder full, the show saved elsewhere from the question
// at quitting, where the preferences that name it cannot go.
TEST_F (FullDiskTest, ASaveElsewhereThePreferencesCannotRecordIsToldBeforeQuittingAndOpenedNextTime)
{
    FullFolder folder (show.getAppFolder(), "256k");
    if (! folder.isReady())
        GTEST_SKIP() << "a full disk needs root and a private mount namespace";
    ASSERT_NO_FATAL_FAILURE (writePreferencesOnTheNewDisk());
    const auto scratch = show.getAppFolder().getChildFile ("NewVantorDocument.xml");
    const auto elsewhere = show.getDocuments().getChildFile ("Elsewhere").getChildFile ("Gig.xml");
    ASSERT_TRUE (elsewhere.getParentDirectory().createDirectory());
    const auto lastStepIn = [] (const juce::File& project)
    {
        const auto xml = juce::parseXML (project);
        return ShowReading::getLastStep (ShowReading::getSequences (xml.get()), 0);
    };

    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);
        for (int edit = 0; edit < 3; ++edit)
            ASSERT_TRUE (program->key ("alt+Right"));
        ASSERT_TRUE (waitUntil ([&] { return lastStepIn (scratch) == 18; })) << "the edits were not saved";

        // A fourth edit on the full disk: the project and "sequences.dat" each say they failed,
        // the second once its retries have run out, whether or not the first is still there.
        ASSERT_TRUE (folder.fill());
        ASSERT_TRUE (program->key ("alt+Right"));
        for (int notice = 0; notice < 2; ++notice)
        {
            const auto dialog = waitForTopDialog (*program, saveErrorTitle);
            ASSERT_NE (dialog, 0u) << "notice " << notice << " of the failed writes";
            ASSERT_TRUE (pressFirstButton (*program, dialog, saveErrorTitle));
        }

        // Quitting asks; the edits go elsewhere, to a disk with room.
        program->requestClose();
        const auto question = waitForDialog (*program, questionTitle);
        ASSERT_NE (question, 0u) << "quitting did not ask";
        ASSERT_TRUE (pressButton (*program, question, questionTitle, 1)); // "Save elsewhere..."
        ASSERT_TRUE (chooseFile (*program, elsewhere));
        EXPECT_TRUE (waitUntil ([&] { return lastStepIn (elsewhere) == 19; })) << "the show did not land elsewhere";

        // The preferences that would name it cannot be written: the program does not leave
        // without saying that the show is saved but the next start would open another.
        const auto again = waitForDialog (*program, nextStartTitle);
        ASSERT_NE (again, 0u) << "the program did not say the next start would miss the show";
        EXPECT_EQ (desktop.findWindows (questionTitle, program->getProcess().getPid()).size(), 0)
            << "the show is saved, yet the program says the edits aren't";
        EXPECT_TRUE (program->getProcess().isRunning());

        // With room again, "Try again" records it and the program goes.
        ASSERT_TRUE (folder.makeRoom());
        ASSERT_TRUE (pressFirstButton (*program, again, nextStartTitle));
        const auto exitCode = program->getProcess().waitForExit (exitTimeoutMs);
        ASSERT_TRUE (exitCode.has_value()) << "the program did not quit";
        EXPECT_EQ (*exitCode, 0) << program->getProcess().getOutput();
    }
    EXPECT_EQ (show.getProjectFile(), elsewhere);
    EXPECT_EQ (ShowReading::getLastStep (show.readSequences(), 0), 19) << "\"sequences.dat\" was left an edit behind";

    // The next start opens the show saved last and writes the plugins' files from it.
    auto program = startAgain();
    ASSERT_NE (program->getWindow(), 0u);
    EXPECT_EQ (ShowReading::getLastStep (show.readSequences(), 0), 19) << "the next start opened another show";
    quit (*program);
}
} // namespace
