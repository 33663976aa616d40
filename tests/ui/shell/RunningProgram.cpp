#include "RunningProgram.h"

#include "WindowsProgram.h"
#include "XdoTool.h"

#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace
{
    // JUCE's single-instance lock: a file locked with fcntl in /var/tmp, named after the program.
    juce::File getInstanceLockFile()
    {
        const juce::File folder (juce::File ("/var/tmp").isDirectory() ? "/var/tmp" : "/tmp");
        return folder.getChildFile ("juceAppLock_Vantor");
    }

    bool isInstanceLockHeld()
    {
        const auto path = getInstanceLockFile().getFullPathName();
        const auto handle = open (path.toRawUTF8(), O_RDWR);
        if (handle < 0)
            return false;

        struct flock query {};
        query.l_type = F_WRLCK;
        query.l_whence = SEEK_SET;
        const bool held = fcntl (handle, F_GETLK, &query) == 0 && query.l_type != F_UNLCK;
        close (handle);
        return held;
    }

    juce::File getProgram() { return juce::File (VANTOR_PROGRAM_PATH); }

    juce::Point<int> getFocusClickPosition() { return { 1900, 25 }; }

    juce::StringPairArray environmentFor (const ScratchShow& show)
    {
        juce::StringPairArray environment;
        environment.set ("HOME", show.getHome().getFullPathName());
        return environment;
    }
}

RunningProgram::RunningProgram (const ScratchShow& s, XDesktop& d, ProgramBuild b)
    : show (s),
      desktop (d),
      build (b)
{
    waitForNoOtherInstance (60000);
    desktop.resetFocus();
    process = launch (show, "program-output.txt", build);
}

RunningProgram::~RunningProgram()
{
    process->kill();
}

bool RunningProgram::waitUntilReady (int timeoutMs)
{
    // Somebody else's instance may take the machine-wide lock between our look at it and our
    // start; ours then ends at once and cleanly, as a second instance does, and is started
    // again (the other one may be gone again by the time we look).
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        if (waitForStartedDocument (timeoutMs))
        {
            if (focusMainWindow (timeoutMs))
                return true;
            problem = "the main window never took the focus";
            return false;
        }

        if (process->isRunning() || process->waitForExit (0) != 0)
        {
            problem = process->isRunning() ? "the document was not brought into use in time"
                                           : "the program failed at start";
            return false;
        }

        waitForNoOtherInstance (60000);
        process = launch (show, "program-output.txt", build);
    }

    problem = "another instance kept taking the program's lock";
    return false;
}

bool RunningProgram::hasStartedDocument() const
{
    for (auto* name : { "sequences.dat", "views.dat", "slices.dat" })
        if (show.getExchangeFile (name).getSize() == 0)
            return false;
    return true;
}

bool RunningProgram::waitForStartedDocument (int timeoutMs)
{
    return waitUntil ([this] { return hasStartedDocument() || ! process->isRunning(); }, timeoutMs)
        && process->isRunning();
}

bool RunningProgram::focusMainWindow (int timeoutMs)
{
    // The window is looked up again until exactly one is shown and it has the focus. A click makes it the window
    // that gets the keys, as a user's first click would; it lands on the empty right end of the
    // toolbar, where it does nothing else.
    return waitUntil ([this]
    {
        const auto windows = desktop.findWindows ("Vantor", process->getPid());
        window = windows.size() == 1 ? windows.getFirst() : 0;

        return window != 0
            && XdoTool::click (getFocusClickPosition())
            && giveWineTheFocus()
            && waitUntil ([this] { return XdoTool::isFocused (window); }, 500);
    }, timeoutMs);
}

bool RunningProgram::giveWineTheFocus()
{
    // Without a window manager Wine leaves the X focus where it was: a click activates the
    // window inside Wine but X keys would go elsewhere. A window manager would focus it.
    return build != ProgramBuild::windows
        || XdoTool::run ({ "windowfocus", juce::String (static_cast<juce::int64> (window)) });
}

juce::Rectangle<int> RunningProgram::getCanvasArea()
{
    constexpr int toolbarHeight = 50, sideBarWidth = 120, sequencerAndMargin = 160;
    return getScreenBounds().withTrimmedTop (toolbarHeight).withTrimmedLeft (sideBarWidth).withTrimmedBottom (sequencerAndMargin);
}

bool RunningProgram::key (const juce::String& combination)       { return XdoTool::key (combination); }
bool RunningProgram::click (juce::Point<int> position)           { return XdoTool::click (position); }
bool RunningProgram::drag (const juce::Array<juce::Point<int>>& path) { return XdoTool::drag (path); }

bool RunningProgram::waitForNoOtherInstance (int timeoutMs)
{
    return waitUntil ([] { return ! isInstanceLockHeld(); }, timeoutMs);
}

std::unique_ptr<ProgramProcess> RunningProgram::launch (const ScratchShow& show, const juce::String& outputName,
                                                       ProgramBuild build)
{
    const auto output = show.getHome().getChildFile (outputName);
    if (build == ProgramBuild::windows)
    {
        // Wine keeps its own notion of home: the show is reached through the prefix's folders.
        if (! WindowsProgram::redirectShellFolders (show))
            std::cerr << "the Wine prefix's shell folders could not be redirected" << std::endl;
        return std::make_unique<ProgramProcess> (WindowsProgram::getCommand(), juce::StringPairArray(), output);
    }
    return launchNative (show, outputName, {}, {});
}

std::unique_ptr<ProgramProcess> RunningProgram::launchNative (const ScratchShow& show, const juce::String& outputName,
                                                             const juce::StringPairArray& environment,
                                                             const juce::StringArray& unset)
{
    auto variables = environmentFor (show);
    variables.addArray (environment);
    return std::make_unique<ProgramProcess> (juce::StringArray { getProgram().getFullPathName() }, variables,
                                             show.getHome().getChildFile (outputName), unset);
}
