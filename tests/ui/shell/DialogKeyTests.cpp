#include "ProgramTest.h"

namespace
{
    // The heart at the foot of the side bar opens the credits, a dialog with one button and no
    // cancel.
    const juce::Point<int> heartButton { 55, 1055 };

    class DialogKeyTest : public ProgramTest
    {
    protected:
        /** Whether the credits are open: a window of the program's own titled as the dialog. */
        bool isCreditsShowing (RunningProgram& program)
        {
            return ! desktop.findWindows (creditsTitle, program.getProcess().getPid()).isEmpty();
        }

        bool waitForCredits (RunningProgram& program, bool showing)
        {
            return waitUntil ([&] { return isCreditsShowing (program) == showing; }, 5000);
        }

        /** Clicks the heart until the credits show: a click while the program is still busy
            starting up can go unanswered, and one more on an open dialog's blocked window
            does nothing. */
        bool openCredits (RunningProgram& program)
        {
            return waitUntil ([&] { return program.click (heartButton) && waitUntil ([&] { return isCreditsShowing (program); }, 1000); },
                              8000);
        }

        static inline const juce::String creditsTitle { "<3" };
    };

    TEST_F (DialogKeyTest, ReturnAnswersADialogAndEscapeLeavesOneWithoutCancel)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);

        ASSERT_TRUE (openCredits (*program)) << "the credits did not open";
        ASSERT_TRUE (program->key ("Return"));
        EXPECT_TRUE (waitForCredits (*program, false)) << "Return did not answer the dialog";

        ASSERT_TRUE (openCredits (*program)) << "the credits did not open again";
        ASSERT_TRUE (program->key ("Escape"));
        juce::Thread::sleep (500);
        EXPECT_TRUE (isCreditsShowing (*program)) << "Escape ended a dialog that has no cancel";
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
}
