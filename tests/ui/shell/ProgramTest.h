#pragma once

#include "RunningProgram.h"
#include "ShowReading.h"

#include <gtest/gtest.h>

/** Base of the whole-program tests: the display connection, opened before the first program
    starts (it stands in for the window manager's atoms), and a scratch show of the test's own. */
class ProgramTest : public testing::Test
{
protected:
    static constexpr int exitTimeoutMs = 20000;

    void SetUp() override
    {
        ASSERT_TRUE (desktop.isOpen()) << "these tests need an X display (run them under xvfb-run)";
    }

    /** Starts the program and waits until it is ready for input. */
    std::unique_ptr<RunningProgram> start()
    {
        auto program = std::make_unique<RunningProgram> (show, desktop, build);
        EXPECT_TRUE (program->waitUntilReady()) << program->getProblem() << "\n" << program->getProcess().getOutput();
        return program;
    }

    /** Sends the keys one after the other, then Ctrl+Q, and waits for a clean exit. */
    void typeAndQuit (RunningProgram& program, const juce::StringArray& keys)
    {
        for (const auto& key : keys)
            ASSERT_TRUE (program.key (key)) << key;
        quit (program);
    }

    void quit (RunningProgram& program)
    {
        ASSERT_TRUE (program.key ("ctrl+q"));
        const auto exitCode = program.getProcess().waitForExit (exitTimeoutMs);
        ASSERT_TRUE (exitCode.has_value()) << "the program did not quit";
        EXPECT_EQ (*exitCode, 0) << program.getProcess().getOutput();
    }

    XDesktop& desktop = XDesktop::shared();
    ScratchShow show;
    ProgramBuild build = ProgramBuild::native;
};
