#include "ProgramTest.h"

#include <sched.h>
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
    explicit FullFolder (const juce::File& folderToFill)
        : folder (folderToFill)
    {
        if (geteuid() != 0 || ! folder.createDirectory())
            return;
        // Only this thread (and the processes it starts) sees the mounts made from now on.
        if (unshare (CLONE_NEWNS) != 0 || mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        mounted = mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=64k") == 0;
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

private:
    juce::File folder;
    bool mounted = false;
};

class FullDiskTest : public ProgramTest
{
protected:
    static constexpr const char* saveErrorTitle = "Oh no! Save error...";
    static constexpr const char* questionTitle = "Your edits aren't saved";

    /** The program's dialogs are windows of their own, named by their titles. */
    unsigned long waitForDialog (RunningProgram& program, const juce::String& title)
    {
        unsigned long dialog = 0;
        waitUntil ([&]
        {
            const auto found = desktop.findWindows (title, program.getProcess().getPid());
            dialog = found.size() == 1 ? found.getFirst() : 0;
            return dialog != 0;
        }, 10000);
        return dialog;
    }

    /** Whether the dialog's title is on screen: its band holds light grey text, which the main
        window's tiles and lines below it never show. */
    bool showsTitle (RunningProgram& program, juce::Rectangle<int> bounds)
    {
        const auto shot = program.screenshot();
        for (int y = bounds.getY() + 40; y < bounds.getY() + 80; y += 2)
            for (int x = bounds.getX() + 40; x < bounds.getX() + 200; x += 2)
            {
                const auto pixel = shot.getPixelAt (x, y);
                if (pixel.getBrightness() > 0.4f && pixel.getSaturation() < 0.15f)
                    return true;
            }
        return false;
    }

    /** Presses a dialog's right-most button, the first one it was given, once it is drawn. */
    bool pressFirstButton (RunningProgram& program, unsigned long dialog, const juce::String& title)
    {
        const auto bounds = desktop.getScreenBounds (dialog);
        return ! bounds.isEmpty() && waitUntil ([&] { return showsTitle (program, bounds); })
            && program.click ({ bounds.getRight() - 60, bounds.getBottom() - 45 })
            && waitUntil ([&] { return desktop.getScreenBounds (dialog).isEmpty()
                                       || desktop.findWindows (title, program.getProcess().getPid()).isEmpty(); });
    }
};

TEST_F (FullDiskTest, ASaveThatFindsTheDiskFullIsToldAndQuittingAsksFirst)
{
    FullFolder shows (show.getDocuments().getChildFile ("Shows"));
    if (! shows.isReady())
        GTEST_SKIP() << "a full disk needs root and a private mount namespace";

    // The last used project lives on the full disk; the start-up's import is its first edit.
    const auto project = show.getDocuments().getChildFile ("Shows/Gig.xml");
    ASSERT_TRUE (project.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?><Vantor version="4.0.3"/>)"));
    ASSERT_TRUE (show.getAppFolder().getChildFile ("preferences/preferences.xml").replaceWithText (
        "<preferences><achievements show=\"0\"/><lastusedfile fullpathname=\"" + project.getFullPathName() + "\"/></preferences>"));
    ASSERT_TRUE (shows.fill());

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
    ASSERT_TRUE (shows.makeRoom());
    ASSERT_TRUE (pressFirstButton (*program, question, questionTitle));
    const auto exitCode = program->getProcess().waitForExit (exitTimeoutMs);
    ASSERT_TRUE (exitCode.has_value()) << "the program did not quit after saving";
    EXPECT_EQ (*exitCode, 0) << program->getProcess().getOutput();
    EXPECT_TRUE (project.loadFileAsString().contains ("screens")) << "the edit is in the project";
}
} // namespace
