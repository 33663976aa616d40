#include "io/FileTimes.h"
#include "MessageLoop.h"
#include "setup/OutputSetupWatcher.h"
#include "TemporaryHome.h"
#include "TestFileTimes.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
/** A media-server folder with a preset in use: "Presets/Advanced Output/Show.xml" and the
    folder's own "Preferences/AdvancedOutput.xml". */
class SetupWatching : public testing::Test
{
protected:
    void SetUp() override
    {
        preset.create();
        preset.replaceWithText ("<ScreenSetup/>");
        preferences.create();
        preferences.replaceWithText ("<XmlState presetFile=\"Show\"/>");
        watcher.onChange = [this] { ++changes; };
    }

    /** Runs the message loop until onChange was called `expected` times or a little more than
        one poll has passed. */
    void pumpUntilChanges (int expected)
    {
        pumpMessagesUntil ([&] { return changes >= expected; }, OutputSetupWatcher::pollIntervalMs + 600);
    }

    /** Writes the file and gives it a time 10 ms after the one it had, since the file system may
        stamp two writes within a few milliseconds alike. */
    static void touch (const juce::File& file, const char* text)
    {
        const bool existed = file.existsAsFile();
        const auto before = FileTimes::getModificationTimeMs (file);
        ASSERT_TRUE (file.replaceWithText (text));
        if (existed)
        {
            ASSERT_TRUE (TestFileTimes::setModificationTimeMs (file, before + 10));
        }
    }

    TemporaryHome home;
    juce::File arena = home.getDocuments().getChildFile ("Resolume Arena");
    juce::File preset = arena.getChildFile ("Presets/Advanced Output/Show.xml");
    juce::File preferences = arena.getChildFile ("Preferences/AdvancedOutput.xml");
    OutputSetupWatcher watcher;
    int changes = 0;
};
} // namespace

TEST_F (SetupWatching, WatchesTheSetupAndTheMediaServersPreferences)
{
    watcher.watch (preset);
    EXPECT_EQ (watcher.getWatchedFiles(), (juce::Array<juce::File> { preferences, preset }));

    watcher.watch (preferences);
    EXPECT_EQ (watcher.getWatchedFiles(),
               (juce::Array<juce::File> { home.getDocuments().getChildFile ("Preferences/AdvancedOutput.xml"), preferences }));
}

TEST_F (SetupWatching, SeesAChangedSetupFileWithinOnePoll)
{
    watcher.watch (preset);
    touch (preset, "<ScreenSetup name=\"changed\"/>");

    pumpUntilChanges (1);
    EXPECT_EQ (changes, 1);

    pumpUntilChanges (2);
    EXPECT_EQ (changes, 1) << "an unchanged file does not fire again";
}

TEST_F (SetupWatching, TwoChangedFilesInOnePollFireOnce)
{
    watcher.watch (preset);
    touch (preset, "<ScreenSetup a=\"1\"/>");
    touch (preferences, "<XmlState presetFile=\"Other\"/>");

    pumpUntilChanges (2);
    EXPECT_EQ (changes, 1);
}

TEST_F (SetupWatching, OlderTimesDeletionsAndFilesNoLongerWatchedDoNotFire)
{
    watcher.watch (preset);
    ASSERT_TRUE (TestFileTimes::setModificationTimeMs (preset, FileTimes::getModificationTimeMs (preset) - 3600 * 1000));
    ASSERT_TRUE (preferences.deleteFile());

    const auto other = arena.getChildFile ("Presets/Advanced Output/Other.xml");
    touch (other, "<ScreenSetup/>");
    watcher.watch (other);
    touch (preset, "<ScreenSetup b=\"2\"/>");

    pumpUntilChanges (1);
    EXPECT_EQ (changes, 0);

    touch (preferences, "<XmlState presetFile=\"Other\"/>");
    pumpUntilChanges (1);
    EXPECT_EQ (changes, 1) << "a deleted file that is written again fires";
}
