#include "setup/OutputSetupWatcher.h"

#include "io/FileTimes.h"

namespace vantor
{
OutputSetupWatcher::~OutputSetupWatcher()
{
    stopTimer();
}

void OutputSetupWatcher::watch (const juce::File& setupFile)
{
    watched.clear();
    watched[setupFile] = FileTimes::getModificationTimeMs (setupFile);

    // For a preset this is the media server's own preferences file, which names the preset in
    // use; for that preferences file itself it lies beside the media server's folder and
    // normally never exists.
    const auto preferences = setupFile.getParentDirectory().getParentDirectory().getParentDirectory()
                                 .getChildFile ("Preferences/AdvancedOutput.xml");
    watched[preferences] = FileTimes::getModificationTimeMs (preferences);

    startTimer (pollIntervalMs);
}

juce::Array<juce::File> OutputSetupWatcher::getWatchedFiles() const
{
    juce::Array<juce::File> files;
    for (const auto& entry : watched)
        files.add (entry.first);
    return files;
}

void OutputSetupWatcher::timerCallback()
{
    if (watched.empty())
        return;

    bool changed = false;
    for (auto& [file, lastSeen] : watched)
    {
        const auto now = FileTimes::getModificationTimeMs (file);
        if (lastSeen < now)
        {
            lastSeen = now;
            changed = true;
        }
    }

    if (changed && onChange)
        onChange();
}
} // namespace vantor
