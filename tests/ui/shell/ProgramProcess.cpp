/*
 * Starts a test's program as a child process, with a merged environment and its stdout and stderr
 * sent to one file, and tracks how it ended. Both the arguments and the environment are built
 * before fork, so the child only makes system calls before execve. isRunning reaps the child
 * without blocking and caches the decoded status in result. waitForExit polls it, and kill, which
 * the destructor calls, sends SIGKILL and then reaps with a blocking wait.
 */
#include "ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace
{
    /** The current environment with `overrides` replacing or adding variables, without those
        named in `unset`. */
    std::vector<std::string> mergeEnvironment (const juce::StringPairArray& overrides, const juce::StringArray& unset)
    {
        std::vector<std::string> merged;

        // Inherited variables named in overrides or unset are dropped; an entry with no '=' counts
        // its whole text as the name.
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            const auto name = juce::String::fromUTF8 (*entry).upToFirstOccurrenceOf ("=", false, false);
            if (! overrides.containsKey (name) && ! unset.contains (name))
                merged.push_back (*entry);
        }

        // Overrides are appended after the inherited entries and are not checked against unset, so
        // a name in both lists is still set.
        for (const auto& key : overrides.getAllKeys())
            merged.push_back ((key + "=" + overrides[key]).toStdString());

        return merged;
    }

    int decodeWaitStatus (int status)
    {
        if (WIFEXITED (status))
            return WEXITSTATUS (status);
        // A child killed by a signal yields the signal number negated, for example -9 after
        // SIGKILL; any other status yields -1.
        return WIFSIGNALED (status) ? -WTERMSIG (status) : -1;
    }
}

ProgramProcess::ProgramProcess (const juce::StringArray& command, const juce::StringPairArray& environment,
                                const juce::File& output, const juce::StringArray& unset)
    : outputFile (output)
{
    auto variables = mergeEnvironment (environment, unset);
    // These pointers point into the strings of variables, so that vector must outlive envp until
    // execve.
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back (variable.data());
    envp.push_back (nullptr);

    std::vector<std::string> arguments;
    for (const auto& argument : command)
        arguments.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);
    const auto& path = arguments.front();
    const auto outputPath = outputFile.getFullPathName().toStdString();
    // The parent's pid is taken before fork, for the check in the child below.
    const auto parent = getpid();

    pid = fork();
    if (pid == 0)
    {
        // A test that dies must not leave the program running: it would keep the machine-wide
        // single-instance lock and a window on the display.
        prctl (PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, the death signal would never come, so the
        // child quits at once.
        if (getppid() != parent)
            _exit (127);

        // A failed open leaves the test's own stdout and stderr in place, and the program still
        // starts.
        const auto output = open (outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output >= 0)
        {
            dup2 (output, 1);
            dup2 (output, 2);
            close (output);
        }
        execve (path.c_str(), argv.data(), envp.data());
        // Reached only if execve fails; 127 then becomes the exit code seen by waitForExit.
        _exit (127);
    }
}

ProgramProcess::~ProgramProcess()
{
    kill();
}

bool ProgramProcess::isRunning()
{
    // Once a status is cached, waitpid is not called again, since the child has already been
    // reaped.
    if (pid <= 0 || result.has_value())
        return false;

    int status = 0;
    if (waitpid (pid, &status, WNOHANG) == pid)
    {
        result = decodeWaitStatus (status);
        return false;
    }
    return true;
}

std::optional<int> ProgramProcess::waitForExit (int timeoutMs)
{
    // The deadline is in milliseconds, and the process is polled every 10 ms until it ends or the
    // deadline passes.
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (isRunning())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return {};
        juce::Thread::sleep (10);
    }
    return result;
}

void ProgramProcess::kill()
{
    if (! isRunning())
        return;

    ::kill (pid, SIGKILL);
    int status = 0;
    // The blocking wait reaps the killed child, so no zombie is left behind and result holds its
    // decoded status, -9.
    if (waitpid (pid, &status, 0) == pid)
        result = decodeWaitStatus (status);
}
