// How the update's installer package is started: a program and its arguments, never a command
// line for a shell, so a path with spaces or letters beyond ASCII stays one argument.

#include "update/SystemInstallerLauncher.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
TEST (SystemInstallerLauncher, HandsThePackageToTheSystemsHandlerAsOneArgument)
{
    const auto package = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile (juce::String (juce::CharPointer_UTF8 ("Zo\xc3\xab's update; & now")))
                             .getChildFile ("Vantor.msi");
    const auto command = SystemInstallerLauncher::getCommand (package);

#if JUCE_WINDOWS
    // Windows Installer by its full path in the system folder, never looked up by name.
    ASSERT_EQ (command.size(), 3);
    const juce::File installer (command[0]);
    EXPECT_TRUE (juce::File::isAbsolutePath (command[0])) << command[0];
    EXPECT_TRUE (installer.getFileName().equalsIgnoreCase ("msiexec.exe")) << command[0];
    EXPECT_TRUE (installer.existsAsFile()) << command[0];
    EXPECT_EQ (installer.getParentDirectory(), juce::File::getSpecialLocation (juce::File::windowsSystemDirectory));
    EXPECT_EQ (command[1], "/i");
    EXPECT_EQ (command[2], package.getFullPathName());
#else
    EXPECT_EQ (command, (juce::StringArray { "xdg-open", package.getFullPathName() }));
#endif
}
} // namespace
