/*
 * Runs the Windows build under Wine for the tests. The executable and prefix come from environment
 * variables, and every command goes through VANTOR_WINE_RUN with the prefix's path as its first
 * argument. Registry edits made this way point the prefix's shell folders into a scratch show.
 */
#include "WindowsProgram.h"

namespace
{
    juce::File getExecutable()
    {
        return juce::SystemStats::getEnvironmentVariable ("VANTOR_WINDOWS_PROGRAM", {});
    }

    juce::File getPrefix()
    {
        return juce::SystemStats::getEnvironmentVariable ("VANTOR_WINE_PREFIX", {});
    }

    bool runInPrefix (const juce::StringArray& arguments)
    {
        juce::StringArray command { VANTOR_WINE_RUN, getPrefix().getFullPathName() };
        command.addArray (arguments);
        juce::ChildProcess process;
        // Succeeds only if the process starts, ends within 60 seconds and exits with 0.
        return process.start (command, 0) && process.waitForProcessToFinish (60000) && process.getExitCode() == 0;
    }

    bool setShellFolder (const char* name, const juce::File& folder)
    {
        folder.createDirectory();
        // /f replaces an existing value without asking, so a second redirect overwrites the first.
        return runInPrefix ({ "reg", "add", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                              "/v", name, "/t", "REG_EXPAND_SZ", "/d", WindowsProgram::toWindowsPath (folder), "/f" });
    }
}

bool WindowsProgram::isAvailable()
{
    return getExecutable().existsAsFile() && getPrefix().isDirectory();
}

juce::StringArray WindowsProgram::getCommand()
{
    return { VANTOR_WINE_RUN, getPrefix().getFullPathName(), getExecutable().getFullPathName() };
}

bool WindowsProgram::redirectShellFolders (const ScratchShow& show)
{
    // AppData is set only once Personal has succeeded.
    return setShellFolder ("Personal", show.getDocuments())
        && setShellFolder ("AppData", show.getHome().getChildFile ("AppData/Roaming"));
}

bool WindowsProgram::endSession()
{
    // Shut down only: without it wineboot would go on to start the prefix anew.
    return runInPrefix ({ "wineboot", "--end-session", "--shutdown" });
}

juce::String WindowsProgram::toWindowsPath (const juce::File& file)
{
    // For example, /tmp/show/Documents becomes Z:\tmp\show\Documents.
    return "Z:" + file.getFullPathName().replaceCharacter ('/', '\\');
}
