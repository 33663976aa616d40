#pragma once

#include "ProgramProcess.h"
#include "ScratchShow.h"
#include "XDesktop.h"

/** Which build of the program a test runs: this machine's, or the Windows one under Wine. */
enum class ProgramBuild
{
    native,
    windows
};

/** The real desktop program, started for one test in a scratch show's home folder and driven
    like a user would drive it: keys go to its focused main window, clicks and drags to the
    screen, and a close request comes from outside as a window manager sends it.

    Only one instance of the program may run on a machine, so the constructor first waits
    until no other instance (of any test, of anybody) holds the program's lock, and a start that
    loses the race for it to somebody else's is tried again. */
class RunningProgram
{
public:
    RunningProgram (const ScratchShow& show, XDesktop& desktop, ProgramBuild build = ProgramBuild::native);

    /** Kills the program if it still runs. */
    ~RunningProgram();

    /** Waits until the main window is on screen, the program has brought its document into use
        (the exchange files are written) and the window has the focus; false when that does not
        happen in time. */
    bool waitUntilReady (int timeoutMs = 20000);

    /** Whether the program has brought its document into use: the exchange files are written. */
    bool hasStartedDocument() const;

    /** Why waitUntilReady failed. */
    juce::String getProblem() const { return problem; }

    /** The main window (0 before waitUntilReady succeeded). */
    unsigned long getWindow() const noexcept { return window; }

    /** Gives the main window the focus again as waitUntilReady does; false when it does not
        take it in time. */
    bool refocus (int timeoutMs = 5000) { return focusMainWindow (timeoutMs); }

    ProgramBuild getBuild() const noexcept { return build; }

    /** The main window's place on the screen. The tests' display has no window manager to
        draw a title bar or frame, so this is where the content shows. */
    juce::Rectangle<int> getScreenBounds() { return desktop.getScreenBounds (window); }

    /** The canvas in the main window: below the toolbar, right of the side bar, down to ten
        rows above the sequencer's top. */
    juce::Rectangle<int> getCanvasArea();

    bool key (const juce::String& combination);
    bool click (juce::Point<int> position);
    bool drag (const juce::Array<juce::Point<int>>& path);
    juce::Image screenshot() { return desktop.capture(); }

    /** The close request of the title bar's close button. */
    void requestClose() { desktop.requestClose (window); }

    ProgramProcess& getProcess() noexcept { return *process; }

    /** Waits until no process holds the native program's single-instance lock (the Windows
        build's lock lives in its Wine prefix and needs no waiting: its tests run one at a time). */
    static bool waitForNoOtherInstance (int timeoutMs);

    /** Starts the program with its Documents in the show (HOME, or the Wine prefix's shell
        folders); nothing else is waited for. */
    static std::unique_ptr<ProgramProcess> launch (const ScratchShow& show, const juce::String& outputName,
                                                   ProgramBuild build = ProgramBuild::native);

    /** Starts the native program as launch does, with `environment` replacing or adding
        variables besides and those named in `unset` left out. */
    static std::unique_ptr<ProgramProcess> launchNative (const ScratchShow& show, const juce::String& outputName,
                                                         const juce::StringPairArray& environment,
                                                         const juce::StringArray& unset);

private:
    const ScratchShow& show;
    XDesktop& desktop;
    const ProgramBuild build;
    bool waitForStartedDocument (int timeoutMs);
    bool focusMainWindow (int timeoutMs);
    bool giveWineTheFocus();

    std::unique_ptr<ProgramProcess> process;
    unsigned long window = 0;
    juce::String problem;

    JUCE_DECLARE_NON_COPYABLE (RunningProgram)
};
