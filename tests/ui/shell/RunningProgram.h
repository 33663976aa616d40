#pragma once

#include "ProgramProcess.h"
#include "ScratchShow.h"
#include "XDesktop.h"

/** The real desktop program, started for one test in a scratch show's home folder and driven
    like a user would drive it: keys go to its focused main window, clicks and drags to the
    screen, and a close request comes from outside as a window manager sends it.

    Only one instance of the program may run on a machine, so the constructor first waits
    until no other instance (of any test, of anybody) holds the program's lock, and a start that
    loses the race for it to somebody else's is tried again. */
class RunningProgram
{
public:
    RunningProgram (const ScratchShow& show, XDesktop& desktop);

    /** Kills the program if it still runs. */
    ~RunningProgram();

    /** Waits until the main window is on screen, the program has brought its document into use
        (the exchange files are written) and the window has the focus; false when that does not
        happen in time. */
    bool waitUntilReady (int timeoutMs = 20000);

    /** Why waitUntilReady failed. */
    juce::String getProblem() const { return problem; }

    /** The main window (0 before waitUntilReady succeeded). */
    unsigned long getWindow() const noexcept { return window; }

    bool key (const juce::String& combination);
    bool click (juce::Point<int> position);
    bool drag (const juce::Array<juce::Point<int>>& path);
    juce::Image screenshot() { return desktop.capture(); }

    /** The close request of the title bar's close button. */
    void requestClose() { desktop.requestClose (window); }

    ProgramProcess& getProcess() noexcept { return *process; }

    /** Waits until no process holds the program's single-instance lock. */
    static bool waitForNoOtherInstance (int timeoutMs);

    /** Starts the program with HOME pointing into the show; nothing else is waited for. */
    static std::unique_ptr<ProgramProcess> launch (const ScratchShow& show, const juce::String& outputName);

private:
    const ScratchShow& show;
    XDesktop& desktop;
    bool waitForStartedDocument (int timeoutMs);
    bool focusMainWindow (int timeoutMs);

    std::unique_ptr<ProgramProcess> process;
    unsigned long window = 0;
    juce::String problem;

    JUCE_DECLARE_NON_COPYABLE (RunningProgram)
};
