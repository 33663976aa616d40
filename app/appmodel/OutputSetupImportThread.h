#pragma once

#include "setup/OutputSetupContent.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace vantor
{
/** Reads one output setup file (OutputSetupContent::read) on a thread of its own and hands the
    content to the message thread. The owner creates one per read; the read starts at once. */
class OutputSetupImportThread : private juce::Thread
{
public:
    /** `onProgress` and `onFinished` are called on the message thread, never after this object
        is gone; `onFinished` is called exactly once unless the object is destroyed first, with
        content that is not readable when the read was cancelled. The content comes with what
        the message thread would otherwise make from it once taken, the grid derived with this
        snap distance among it. */
    OutputSetupImportThread (juce::File setupFile, int gridSnap, std::function<void (float fraction)> onProgress,
                             std::function<void (OutputSetupContent)> onFinished);

    /** Stops the read at its next step and waits for the thread. */
    ~OutputSetupImportThread() override;

    /** Asks the read to stop at its next step; `onFinished` still comes. Message thread. */
    void cancel() { signalThreadShouldExit(); }

    bool wasCancelled() const { return threadShouldExit(); }

private:
    void run() override;
    void prepareForTheMessageThread (OutputSetupContent& content) const;
    void post (std::function<void (OutputSetupImportThread&)> call);

    const juce::File setupFile;
    const int gridSnap;
    std::function<void (float)> onProgress;
    std::function<void (OutputSetupContent)> onFinished;
    // Only the newest fraction is worth a message: a read posts at most one at a time.
    std::atomic<bool> progressPending { false };
    std::atomic<float> latestFraction { 0.0f };
    juce::WeakReference<OutputSetupImportThread> selfReference;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OutputSetupImportThread)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputSetupImportThread)
};
} // namespace vantor
