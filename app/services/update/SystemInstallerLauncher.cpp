#include "update/SystemInstallerLauncher.h"

namespace vantor
{
juce::StringArray SystemInstallerLauncher::getCommand (const juce::File& package)
{
   #if JUCE_WINDOWS
    return { "msiexec", "/i", package.getFullPathName() };
   #else
    return { "xdg-open", package.getFullPathName() };
   #endif
}

juce::Result SystemInstallerLauncher::start (const juce::File& package)
{
    const auto command = getCommand (package);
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
