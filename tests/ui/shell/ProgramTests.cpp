#include "RunningProgram.h"
#include "XdoTool.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int exitTimeoutMs = 20000;

    /** Every test gets the display connection before the program starts (it stands in for the
        window manager's atoms) and a scratch home of its own. */
    class ProgramTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (desktop.isOpen()) << "these tests need an X display (run them under xvfb-run)";
        }

        /** Starts the program and waits for its focused main window. */
        std::unique_ptr<RunningProgram> start()
        {
            auto program = std::make_unique<RunningProgram> (show, desktop);
            EXPECT_TRUE (program->waitUntilReady()) << program->getProcess().getOutput();
            return program;
        }

        XDesktop desktop;
        ScratchShow show;
    };

    TEST_F (ProgramTest, ASecondLaunchExitsAndLeavesTheFirstWindowAlone)
    {
        auto first = start();
        ASSERT_NE (first->getWindow(), 0u);

        auto second = RunningProgram::launch (show, "second-output.txt");
        const auto exitCode = second->waitForExit (exitTimeoutMs);

        ASSERT_TRUE (exitCode.has_value()) << "the second instance is still running";
        EXPECT_EQ (*exitCode, 0) << second->getOutput();
        EXPECT_TRUE (first->getProcess().isRunning());
        EXPECT_EQ (desktop.findWindows ("Vantor").size(), 1);
        EXPECT_EQ (desktop.findWindows ("Vantor").getFirst(), first->getWindow());
    }

    //==============================================================================
    struct QuitPath
    {
        const char* name;
        std::function<void (RunningProgram&)> quit;
    };

    void PrintTo (const QuitPath& path, std::ostream* out) { *out << path.name; }

    class QuitPathTest : public ProgramTest,
                         public testing::WithParamInterface<QuitPath>
    {
    };

    TEST_P (QuitPathTest, EndsTheProgramCleanly)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);

        GetParam().quit (*program);
        const auto exitCode = program->getProcess().waitForExit (exitTimeoutMs);

        ASSERT_TRUE (exitCode.has_value()) << "the program did not quit";
        EXPECT_EQ (*exitCode, 0) << program->getProcess().getOutput();
        EXPECT_TRUE (desktop.findWindows ("Vantor").isEmpty());
    }

    INSTANTIATE_TEST_SUITE_P (Program, QuitPathTest,
                              testing::Values (QuitPath { "CtrlQ", [] (RunningProgram& p) { p.key ("ctrl+q"); } },
                                               QuitPath { "CloseButton", [] (RunningProgram& p) { p.requestClose(); } }),
                              [] (const auto& info) { return std::string (info.param.name); });
}
