#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <sys/types.h>

/** The desktop program started as a child process of a test, with its own environment and its
    output kept in a file. A process still running when this object dies is killed, so a failed
    test never leaves a window (or the program's single-instance lock) behind. */
class ProgramProcess
{
public:
    /** Starts the command (an executable and its arguments) with the test's environment, where
        `environment` replaces or adds variables and those named in `unset` are left out;
        stdout and stderr go to `outputFile`. */
    ProgramProcess (const juce::StringArray& command, const juce::StringPairArray& environment,
                    const juce::File& outputFile, const juce::StringArray& unset = {});
    ~ProgramProcess();

    bool hasStarted() const noexcept { return pid > 0; }
    pid_t getPid() const noexcept { return pid; }

    /** Whether the process is still running (reaps it when it has ended). */
    bool isRunning();

    /** Waits up to `timeoutMs` for the process to end: its exit code, the negated signal number
        when a signal ended it, or nothing when it still runs. */
    std::optional<int> waitForExit (int timeoutMs);

    /** Ends the process at once (SIGKILL) and reaps it. */
    void kill();

    /** What the process printed so far. */
    juce::String getOutput() const { return outputFile.loadFileAsString(); }

private:
    pid_t pid = -1;
    std::optional<int> result;
    juce::File outputFile;

    JUCE_DECLARE_NON_COPYABLE (ProgramProcess)
};
