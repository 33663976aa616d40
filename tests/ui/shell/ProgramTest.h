#pragma once

#include "RunningProgram.h"
#include "ShowReading.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

/** Base of the whole-program tests: the display connection, opened before the first program
    starts (it stands in for the window manager's atoms), and a scratch show of the test's own. */
class ProgramTest : public testing::Test
{
protected:
    static constexpr int exitTimeoutMs = 20000;
    static constexpr int retryAfterMs = 8000;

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

    /** Starts the program again in the show it ran in before. The exchange files of that run
        go first: a start counts as ready once they are there, and the window that then gets the
        focus click must be this run's. */
    std::unique_ptr<RunningProgram> startAgain()
    {
        forgetExchangeFiles();
        return start();
    }

    /** Deletes the exchange files of the run before, so that the next start counts as started
        only once it has written its own. */
    void forgetExchangeFiles()
    {
        for (auto* name : { "sequences.dat", "views.dat", "slices.dat" })
            EXPECT_TRUE (show.getExchangeFile (name).deleteFile()) << name;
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
        // Wine, with no window manager to settle the focus, now and then hands a just focused
        // window no keys although X gives them to it: a Ctrl+Q that never arrived is sent again
        // once the window has been given the focus anew. The native build gets one try.
        const int attempts = program.getBuild() == ProgramBuild::windows ? 3 : 1;
        std::optional<int> exitCode;
        for (int attempt = 1; attempt <= attempts && ! exitCode.has_value(); ++attempt)
        {
            if (attempt > 1)
            {
                std::cerr << "Ctrl+Q did not reach the program: focusing it again" << std::endl;
                program.refocus();
            }
            ASSERT_TRUE (program.key ("ctrl+q"));
            exitCode = program.getProcess().waitForExit (attempt < attempts ? retryAfterMs : exitTimeoutMs);
        }
        ASSERT_TRUE (exitCode.has_value()) << "the program did not quit\n" << program.getProcess().getOutput();
        EXPECT_EQ (*exitCode, 0) << program.getProcess().getOutput();
    }

    XDesktop& desktop = XDesktop::shared();
    ScratchShow show;
    ProgramBuild build = ProgramBuild::native;
};
