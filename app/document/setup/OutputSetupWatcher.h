#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <map>

namespace vantor
{
/** Polls the media server's output-setup file in use and its "Preferences/AdvancedOutput.xml"
    once a second and calls onChange when either has been written since it was last seen.
    Modification times are compared in milliseconds, so two writes within one second are both
    seen. Message thread only: the timer and onChange run there. */
class OutputSetupWatcher : private juce::Timer
{
public:
    OutputSetupWatcher() = default;
    ~OutputSetupWatcher() override;

    /** Called once per poll in which at least one watched file became newer. */
    std::function<void()> onChange;

    /** Watches the setup file and the "Preferences/AdvancedOutput.xml" three folders above it,
        forgetting the files watched before, and (re)starts the once-a-second poll. */
    void watch (const juce::File& setupFile);

    /** The files being watched, in path order. */
    juce::Array<juce::File> getWatchedFiles() const;

    static constexpr int pollIntervalMs = 1000;

private:
    void timerCallback() override;

    std::map<juce::File, juce::int64> watched;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputSetupWatcher)
};
} // namespace vantor
