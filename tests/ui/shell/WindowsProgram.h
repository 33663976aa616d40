#pragma once

#include "ScratchShow.h"

/** The Windows build of the program, run under Wine by the whole-program tests: where it is,
    the prefix it runs in, and that prefix's shell folders pointed into a scratch show, as a
    user's redirected Documents would be. The Windows tree's test run names the program and the
    prefix (VANTOR_WINDOWS_PROGRAM, VANTOR_WINE_PREFIX); without them there is none. */
class WindowsProgram
{
public:
    static bool isAvailable();

    /** wine-run.sh with the prefix and Vantor.exe. */
    static juce::StringArray getCommand();

    /** Points the prefix's Documents and roaming application-data folders into the show; false
        when Wine did not take it. */
    static bool redirectShellFolders (const ScratchShow& show);

    /** Ends the prefix's session as a logout ends a Windows one: every window hears that the
        session ends (WM_QUERYENDSESSION, then WM_ENDSESSION), and a program still running once
        it has answered is ended. False when a window refused the end (or Wine failed). */
    static bool endSession();

    /** The name a Windows program gives a file of this machine: Wine shows its root as Z:. */
    static juce::String toWindowsPath (const juce::File& file);
};
