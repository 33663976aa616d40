#include "update/SystemInstallerLauncher.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <vector>
#endif

namespace vantor
{
#if JUCE_WINDOWS
juce::String SystemInstallerLauncher::getWindowsInstallerPath()
{
    // Windows Installer is named by its full path in the system folder: a bare "msiexec" would
    // be looked up through the current folder and the search path, where a planted program of
    // that name could stand in for it. The folder's length is asked first, so a long one fits.
    const auto length = GetSystemDirectoryW (nullptr, 0);
    if (length == 0)
        return {};

    std::vector<wchar_t> folder (length);
    const auto written = GetSystemDirectoryW (folder.data(), length);
    if (written == 0 || written >= length)
        return {};

    return juce::String (folder.data(), written) + "\\msiexec.exe";
}
#endif

juce::StringArray SystemInstallerLauncher::getCommand (const juce::File& package)
{
   #if JUCE_WINDOWS
    return { getWindowsInstallerPath(), "/i", package.getFullPathName() };
   #else
    return { "xdg-open", package.getFullPathName() };
   #endif
}

juce::Result SystemInstallerLauncher::start (const juce::File& package)
{
    const auto command = getCommand (package);
    if (command[0].isEmpty())
        return juce::Result::fail ("Couldn't find the system's installer");

    juce::ChildProcess process;
    if (! process.start (command, 0))
        return juce::Result::fail ("Couldn't start " + command[0]);

   #if JUCE_WINDOWS
    // The installer runs on while the program quits.
    return juce::Result::ok();
   #else
    // The opener hands the file to its handler and exits; its exit code says whether it could.
    if (! process.waitForProcessToFinish (openerTimeoutMs))
        return juce::Result::ok();
    return process.getExitCode() == 0 ? juce::Result::ok()
                                      : juce::Result::fail (command[0] + " could not open " + package.getFullPathName());
   #endif
}
} // namespace vantor
