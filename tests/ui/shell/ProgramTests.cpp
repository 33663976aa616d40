/*
 * Runs the real program in a scratch show and checks it from outside: that a second launch leaves
 * the first window alone, where the main window sits, what a start writes and shows, how each way
 * of ending it saves the last edit, and what it prints when no display answers. The ProgramTest
 * fixture starts the program and waits until it is ready. The quit tests are one body run once for
 * each QuitPath, whose callback ends the program. The display tests launch the program bare with a
 * changed environment and read only its exit status and output.
 */
#include "ProgramTest.h"

#include "keys/DocumentIds.h"

#include <X11/Xlib.h>
#include <signal.h>

#include <map>
#include <optional>

using namespace vantor;

namespace
{
    TEST_F (ProgramTest, ASecondLaunchExitsAndLeavesTheFirstWindowAlone)
    {
        auto first = start();
        ASSERT_NE (first->getWindow(), 0u);

        // RunningProgram::launch is used instead of the constructor, which would wait up to 60 s
        // for the first instance's lock to be freed; the second instance is meant to meet the held
        // lock.
        auto second = RunningProgram::launch (show, "second-output.txt");
        const auto exitCode = second->waitForExit (exitTimeoutMs);

        ASSERT_TRUE (exitCode.has_value()) << "the second instance is still running";
        EXPECT_EQ (*exitCode, 0) << second->getOutput();
        EXPECT_TRUE (first->getProcess().isRunning());
        // Looked up by title alone, with no process id, so a window from either process would
        // count.
        EXPECT_EQ (desktop.findWindows ("Vantor").size(), 1);
        EXPECT_EQ (desktop.findWindows ("Vantor").getFirst(), first->getWindow());
    }

    TEST_F (ProgramTest, OpensOneWindowFillingTheScreen)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);

        // There is no window manager on the test display, so the bounds are the content's and must
        // cover the whole screen from its origin.
        EXPECT_EQ (desktop.getScreenBounds (program->getWindow()), juce::Rectangle<int> (0, 0, 1920, 1080));
        EXPECT_EQ (desktop.findWindows ("Vantor", program->getProcess().getPid()).size(), 1);
    }

    // While a saved show is read no window may stand on the screen: one that showed before
    // the main window could paint would be an empty square that answers nothing.
    TEST_F (ProgramTest, ASavedStartShowsNoWindowButTheMainWindow)
    {
        {
            // The first run writes a show and quits cleanly, so the next start reads a saved show;
            // the inner scope ends this RunningProgram before the next one is built.
            auto first = start();
            quit (*first);
        }
        forgetExchangeFiles();

        // Built directly instead of through start(), so the windows are watched from the launch
        // on, before waitUntilReady looks for the main window.
        RunningProgram program (show, desktop);
        const auto pid = program.getProcess().getPid();

        // Every window the program shows, looked for as often as the display answers, from the
        // launch until the show is in use and a while after.
        std::map<unsigned long, juce::Rectangle<int>> shown;
        // Polls every 2 ms until `done` answers, 20 s pass or the process ends; emplace keeps the
        // bounds each window id had when first seen.
        const auto lookUntil = [&] (const std::function<bool()>& done)
        {
            for (const auto end = juce::Time::getMillisecondCounter() + 20000;
                 ! done() && juce::Time::getMillisecondCounter() < end && program.getProcess().isRunning();
                 juce::Thread::sleep (2))
                for (auto window : desktop.findWindowsOf (pid))
                    shown.emplace (window, desktop.getScreenBounds (window));
        };
        lookUntil ([&program] { return program.hasStartedDocument(); });
        // A second round goes on 500 ms past the document's start, to catch a window that shows
        // late.
        const auto settled = juce::Time::getMillisecondCounter() + 500;
        lookUntil ([settled] { return juce::Time::getMillisecondCounter() >= settled; });

        ASSERT_TRUE (program.waitUntilReady()) << program.getProblem();
        // Only windows that differ from the main window found by waitUntilReady fail here, each
        // reported with the bounds it first had.
        for (const auto& [window, bounds] : shown)
            EXPECT_EQ (window, program.getWindow()) << "a window at " << bounds.toString() << " showed besides the main window";
        quit (program);
    }

    TEST_F (ProgramTest, StartUpImportsTheArenaSetupAndWritesTheExchangeFiles)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);

        // An empty or missing file gives an invalid tree with no children, so a file that was not
        // written fails the count.
        const auto slices = juce::ValueTree::readFromData (show.readExchangeFile ("slices.dat").getData(),
                                                           show.readExchangeFile ("slices.dat").getSize());
        EXPECT_EQ (slices.getNumChildren(), 22);
        EXPECT_EQ (ShowReading::getNumSequences (show.readSequences()), 1);
        EXPECT_EQ (ShowReading::getLastStep (show.readSequences(), 0), 15);
    }

    //==============================================================================
    struct QuitPath
    {
        // Names the test instance and is what PrintTo prints.
        const char* name;
        // Ends the program; the show lets a callback wait on what the program has written before
        // it acts.
        std::function<void (RunningProgram&, const ScratchShow&)> quit;
    };

    /** The system's end by a signal, sent as soon as the edit is in use (the plugins' file shows
        it), within the second the deferred save waits: a logout or a shutdown sends SIGTERM,
        a terminal or session that goes away SIGHUP. */
    QuitPath endBySignal (const char* name, int signalNumber)
    {
        return { name, [signalNumber] (RunningProgram& program, const ScratchShow& show)
        {
            // The edit moves the last step of sequence 0 from 15 to 16. Waiting for 16 in
            // sequences.dat makes the signal land after the program has taken the edit in, within
            // the 5 s allowed.
            ASSERT_TRUE (waitUntil ([&show] { return ShowReading::getLastStep (show.readSequences(), 0) == 16; }, 5000))
                << "the edit never came into use";
            ASSERT_EQ (::kill (program.getProcess().getPid(), signalNumber), 0);
        } };
    }

    // GoogleTest prints a parameter through this function, so a failing instance shows the path's
    // name.
    void PrintTo (const QuitPath& path, std::ostream* out) { *out << path.name; }

    class QuitPathTest : public ProgramTest,
                         public testing::WithParamInterface<QuitPath>
    {
    };

    // The edit comes right before the quit, well within the second the deferred save waits.
    TEST_P (QuitPathTest, EndsTheProgramCleanlyWithTheLastEditSaved)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);

        // The edit whose save is checked; the quit follows at once.
        ASSERT_TRUE (program->key ("alt+Right"));
        GetParam().quit (*program, show);
        const auto exitCode = program->getProcess().waitForExit (exitTimeoutMs);

        ASSERT_TRUE (exitCode.has_value()) << "the program did not quit";
        EXPECT_EQ (*exitCode, 0) << program->getProcess().getOutput();
        EXPECT_TRUE (desktop.findWindows ("Vantor").isEmpty());

        const auto project = show.readProject();
        // The edit must reach both the project document and the exchange file.
        EXPECT_EQ (ShowReading::getLastStep (ShowReading::getSequences (project.get()), 0), 16);
        EXPECT_EQ (ShowReading::getLastStep (show.readSequences(), 0), 16);
    }

    // The name generator turns each QuitPath's name into the instance's suffix, e.g. "CtrlQ".
    INSTANTIATE_TEST_SUITE_P (Program, QuitPathTest,
                              testing::Values (QuitPath { "CtrlQ", [] (RunningProgram& p, const ScratchShow&) { p.key ("ctrl+q"); } },
                                               QuitPath { "CloseButton", [] (RunningProgram& p, const ScratchShow&) { p.requestClose(); } },
                                               endBySignal ("Sigterm", SIGTERM),
                                               endBySignal ("Sighup", SIGHUP)),
                              [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    struct MissingDisplay
    {
        const char* name;
        std::optional<juce::String> display; // nothing: DISPLAY is not set
        juce::String tried;                  // the display the program tries
    };

    void PrintTo (const MissingDisplay& missing, std::ostream* out) { *out << missing.name; }

    // Not based on ProgramTest, whose SetUp needs an open display; these tests only need a scratch
    // show to launch into.
    class MissingDisplayTest : public testing::TestWithParam<MissingDisplay>
    {
    protected:
        // True when an X server answers at `display`; the connection is closed again at once.
        static bool answers (const juce::String& display)
        {
            auto* connection = XOpenDisplay (display.toRawUTF8());
            if (connection != nullptr)
                XCloseDisplay (connection);
            return connection != nullptr;
        }

        ScratchShow show;
    };

    // A user over SSH without a forwarded display runs the program.
    TEST_P (MissingDisplayTest, SaysInOneLineThatItNeedsADisplayAndEndsWithoutCrashing)
    {
        const auto& missing = GetParam();
        // A display that answers would let the program start normally, so the test cannot run
        // here.
        if (answers (missing.tried))
            GTEST_SKIP() << "this machine has a display " << missing.tried;

        // Either DISPLAY is set to the absent display or it is left out of the environment;
        // launchNative adds HOME either way.
        juce::StringPairArray environment;
        juce::StringArray unset;
        if (missing.display.has_value())
            environment.set ("DISPLAY", *missing.display);
        else
            unset.add ("DISPLAY");
        auto program = RunningProgram::launchNative (show, "program-output.txt", environment, unset);

        const auto exitCode = program->waitForExit (20000);
        ASSERT_TRUE (exitCode.has_value()) << "the program is still running";
        // The status must be positive.
        EXPECT_GT (*exitCode, 0) << "not a failure status (a negative one is the signal that ended it)";

        const auto output = program->getOutput().trimEnd();
        // Trailing line breaks are trimmed first, so exactly one line of output must remain.
        EXPECT_EQ (juce::StringArray::fromLines (output).size(), 1) << output;
        EXPECT_TRUE (output.contains ("needs a graphical display")) << output;
        EXPECT_TRUE (output.contains ("\"" + missing.tried + "\"")) << output;
        // The note that DISPLAY is not set must appear in the unset case and only there.
        EXPECT_EQ (output.contains ("DISPLAY is not set"), ! missing.display.has_value()) << output;
    }

    // JUCE's window system opens ":0.0" where DISPLAY is not set.
    INSTANTIATE_TEST_SUITE_P (Program, MissingDisplayTest,
                              testing::Values (MissingDisplay { "Unset", std::nullopt, ":0.0" },
                                               MissingDisplay { "Absent", juce::String (":7391"), ":7391" }),
                              [] (const auto& info) { return std::string (info.param.name); });
}
