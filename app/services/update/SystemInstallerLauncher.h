#pragma once

#include "update/InstallerLauncher.h"

namespace vantor
{
/** Starts an installer package with the system's handler for it, as a program with an argument
    list (never through a shell, so nothing in the path is interpreted): Windows Installer on
    Windows ("<system folder>\msiexec.exe /i <package>"), the desktop's opener elsewhere
    ("xdg-open <package>"). Linux has no handler for Windows packages unless the desktop
    provides one; the start then fails and the caller reports it. */
class SystemInstallerLauncher : public InstallerLauncher
{
public:
    juce::Result start (const juce::File& package) override;

    /** The program and arguments that start the package. */
    static juce::StringArray getCommand (const juce::File& package);

private:
   #if JUCE_WINDOWS
    /** msiexec.exe in the system folder; empty when the folder cannot be found. */
    static juce::String getWindowsInstallerPath();
   #endif

    // How long the desktop opener may take to hand the file on and report whether it could.
    static constexpr int openerTimeoutMs = 10000;
};
} // namespace vantor
