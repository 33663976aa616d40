#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>
#include <sys/types.h>

/** The test's own connection to the X display the program runs on: it finds the program's
    windows, reads the screen's pixels and asks a window to close as a window manager's close
    button does.

    A virtual display has no window manager, so nobody creates the window-manager protocol atoms
    that JUCE looks up (without creating them) when it opens a window; without them a window
    ignores close requests. The connection creates them and keeps them alive, as a desktop
    would: open it before the program starts and keep it open.

    One connection serves a whole test run (see `shared`): while it stays open the display never
    resets between tests (a virtual X server resets when its last client leaves, and refuses
    connections meanwhile). */
class XDesktop
{
public:
    XDesktop();
    ~XDesktop();

    /** The test process's connection, opened on first use. */
    static XDesktop& shared();

    /** Whether $DISPLAY could be opened. */
    bool isOpen() const noexcept { return connection != nullptr; }

    /** The mapped top-level windows titled `title`, of process `pid` when it is above 0. */
    juce::Array<unsigned long> findWindows (const juce::String& title, pid_t pid = 0);

    /** Every mapped top-level window of process `pid`, whatever its title. */
    juce::Array<unsigned long> findWindowsOf (pid_t pid);

    /** The window's place on the screen (empty when it is gone). */
    juce::Rectangle<int> getScreenBounds (unsigned long window);

    /** The whole screen, exactly as drawn (opaque RGB). */
    juce::Image capture();

    /** Gives the keyboard focus back to the pointer, as on a display that has just started
        (a killed program's window leaves the focus nowhere). */
    void resetFocus();

    /** Sends the window the close request of a title bar's close button. */
    void requestClose (unsigned long window);

private:
    /** The mapped top-level windows that `wanted` keeps. */
    juce::Array<unsigned long> findMappedWindows (const std::function<bool (unsigned long)>& wanted);

    // Xlib's headers define macros that clash with JUCE's names, so they stay in the source.
    struct Connection;
    std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE (XDesktop)
};
