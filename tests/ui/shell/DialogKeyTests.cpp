#include "FileMenuPoints.h"
#include "ProgramTest.h"

#include <vector>

namespace
{
    using namespace FileMenuPoints;

    // The heart at the foot of the side bar opens the credits, a dialog with one button and no
    // cancel.
    const juce::Point<int> heartButton { 55, 1055 };

    // In JUCE's own file chooser (600 x 500, on the screen's centre), from its top left: the
    // first row of the file list and the button that confirms the name.
    const juce::Point<int> chooserFirstRow { 150, 94 };
    const juce::Point<int> chooserSaveButton { 538, 475 };

    const juce::String creditsTitle { "<3" };
    const juce::String emptyShowTitle { "Empty the show?" };
    const juce::String loadTitle { "Load Vantor document..." };
    const juce::String saveAsTitle { "Save file as..." };
    const juce::String replaceQuestionTitle { "File already exists" };

    class DialogKeyTest : public ProgramTest
    {
    protected:
        /** Whether a window of the program's own with this title is on the screen. */
        bool isShowing (RunningProgram& program, const juce::String& title)
        {
            return ! desktop.findWindows (title, program.getProcess().getPid()).isEmpty();
        }

        bool waitForWindow (RunningProgram& program, const juce::String& title, bool showing)
        {
            return waitUntil ([&] { return isShowing (program, title) == showing; }, 5000);
        }

        /** Clicks the points in turn until the window shows: a click while the program is
            still busy starting up can go unanswered, and one more on the main window while a
            modal window is open does nothing. */
        bool openWindow (RunningProgram& program, const std::vector<juce::Point<int>>& clicks, const juce::String& title)
        {
            return waitUntil ([&]
            {
                for (const auto& point : clicks)
                    if (! program.click (point))
                        return false;
                return waitUntil ([&] { return isShowing (program, title); }, 1000);
            }, 8000);
        }

        bool openCredits (RunningProgram& program) { return openWindow (program, { heartButton }, creditsTitle); }

        /** Clicks a point of the window with this title, counted from its top left. */
        bool clickIn (RunningProgram& program, const juce::String& title, juce::Point<int> offset)
        {
            const auto windows = desktop.findWindows (title, program.getProcess().getPid());
            return windows.size() == 1 && program.click (desktop.getScreenBounds (windows.getFirst()).getPosition() + offset);
        }

        /** The Arena setup in use, as Arena saves it while it rebuilds a preset: without screens. */
        void removeTheSetupsScreens()
        {
            const auto setupFile = show.getDocuments().getChildFile ("Resolume Arena/Presets/Advanced Output/Stage Show.xml");
            auto setup = juce::parseXML (setupFile);
            ASSERT_NE (setup, nullptr);
            auto* screens = setup->getChildByName ("ScreenSetup")->getChildByName ("screens");
            ASSERT_NE (screens, nullptr);
            screens->deleteAllChildElements();
            ASSERT_TRUE (setupFile.replaceWithText (setup->toString()));
        }

        /** The last step of the first sequence in the project saved at the quit. */
        int savedLastStep() const
        {
            const auto project = show.readProject();
            return project != nullptr ? ShowReading::getLastStep (ShowReading::getSequences (project.get()), 0) : -1;
        }
    };

    TEST_F (DialogKeyTest, ReturnAnswersADialogAndEscapeLeavesOneWithoutCancel)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);

        ASSERT_TRUE (openCredits (*program)) << "the credits did not open";
        ASSERT_TRUE (program->key ("Return"));
        EXPECT_TRUE (waitForWindow (*program, creditsTitle, false)) << "Return did not answer the dialog";

        ASSERT_TRUE (openCredits (*program)) << "the credits did not open again";
        ASSERT_TRUE (program->key ("Escape"));
        juce::Thread::sleep (500);
        EXPECT_TRUE (isShowing (*program, creditsTitle)) << "Escape ended a dialog that has no cancel";
        quit (*program);
    }

    // The edit is made right before the dialog opens: quitting from the dialog must still
    // write it, whether or not the deferred save has come round yet.
    TEST_F (DialogKeyTest, CtrlQQuitsFromADialogWithTheLastEditSaved)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);

        ASSERT_TRUE (program->key ("alt+Right"));
        ASSERT_TRUE (openCredits (*program)) << "the credits did not open";
        quit (*program);

        EXPECT_TRUE (desktop.findWindows ("Vantor").isEmpty());
        const auto project = show.readProject();
        ASSERT_NE (project, nullptr);
        EXPECT_EQ (ShowReading::getLastStep (ShowReading::getSequences (project.get()), 0), 16);
        EXPECT_EQ (ShowReading::getLastStep (show.readSequences(), 0), 16);
    }

    // The show's folder holds the project of another show. Save As is given its name, and the
    // user declines to replace it at the question.
    TEST_F (DialogKeyTest, SaveAsOverAnExistingProjectCancelledAtTheQuestionLeavesItAsItWas)
    {
        const auto other = show.getAppFolder().getChildFile ("Another Show.xml");
        ASSERT_TRUE (other.getParentDirectory().createDirectory());
        ASSERT_TRUE (other.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Vantor version=\"4.0.3\">\n"
                                            "  <sequences><sequence name=\"Encore\"/></sequences>\n</Vantor>\n"));
        juce::MemoryBlock otherBytes;
        ASSERT_TRUE (other.loadFileAsData (otherBytes));

        auto program = start();
        ASSERT_TRUE (openWindow (*program, { fileTab, saveAsButton }, saveAsTitle)) << "Save As did not open its chooser";
        // The folder's projects are listed: the other show's comes first.
        ASSERT_TRUE (clickIn (*program, saveAsTitle, chooserFirstRow));
        ASSERT_TRUE (clickIn (*program, saveAsTitle, chooserSaveButton));
        ASSERT_TRUE (waitForWindow (*program, replaceQuestionTitle, true)) << "an existing project's name was taken without a question";

        ASSERT_TRUE (program->key ("Escape"));
        ASSERT_TRUE (waitForWindow (*program, replaceQuestionTitle, false));
        EXPECT_TRUE (isShowing (*program, saveAsTitle)) << "the chooser closed with the question";
        ASSERT_TRUE (program->key ("Escape"));
        ASSERT_TRUE (waitForWindow (*program, saveAsTitle, false));

        ASSERT_TRUE (program->key ("alt+Right"));
        quit (*program);

        juce::MemoryBlock bytesNow;
        EXPECT_TRUE (other.loadFileAsData (bytesNow) && bytesNow == otherBytes) << "the other show's project changed";
        EXPECT_NE (show.getProjectFile(), other);
        EXPECT_EQ (savedLastStep(), 16) << "the edit after the cancelled Save As went elsewhere";
    }

    //==============================================================================
    struct ClosingWindow
    {
        const char* name;
        juce::String title;                     // the window's title
        std::vector<juce::Point<int>> clicks;   // in the main window, what opens it
        const char* key;                        // what closes it
        bool setupWithoutScreens = false;       // the Arena setup loses its screens first
    };

    void PrintTo (const ClosingWindow& closing, std::ostream* out) { *out << closing.name; }

    class KeysAfterAWindowTest : public DialogKeyTest,
                                 public testing::WithParamInterface<ClosingWindow>
    {
    };

    // The window had the keys while it was open; closed, it leaves them to the main window
    // at once: the keyboard map adds a step and Ctrl+Q quits, with no click in between.
    TEST_P (KeysAfterAWindowTest, TheMainWindowHasTheKeysOnceItClosesByKey)
    {
        const auto& closing = GetParam();
        auto program = start();
        if (closing.setupWithoutScreens)
            removeTheSetupsScreens();

        ASSERT_TRUE (openWindow (*program, closing.clicks, closing.title)) << closing.title << " did not open";
        ASSERT_TRUE (program->key (closing.key));
        ASSERT_TRUE (waitForWindow (*program, closing.title, false)) << closing.key << " did not close " << closing.title;

        ASSERT_TRUE (program->key ("alt+Right"));
        quit (*program);
        EXPECT_EQ (savedLastStep(), 16) << "the step key did not reach the keyboard map";
    }

    INSTANTIATE_TEST_SUITE_P (Program, KeysAfterAWindowTest, testing::Values (
        ClosingWindow { "MessageByReturn", creditsTitle, { heartButton }, "Return" },
        ClosingWindow { "QuestionByEscape", emptyShowTitle, { fileTab, relinkButton }, "Escape", true },
        ClosingWindow { "LoadChooserByEscape", loadTitle, { fileTab, loadButton }, "Escape" },
        ClosingWindow { "SaveAsChooserByEscape", saveAsTitle, { fileTab, saveAsButton }, "Escape" }),
        [] (const auto& info) { return std::string (info.param.name); });
}
