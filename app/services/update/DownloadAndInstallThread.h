#pragma once

#include "update/InstallerLauncher.h"
#include "update/UpdateConnection.h"

#include <functional>
#include <memory>

namespace vantor
{
/** Downloads an update archive from the update server, unpacks its installer package into a
    fresh private folder under the user's Downloads folder and starts it, on a thread of its own.
    Every report reaches the message thread through posted calls. */
class DownloadAndInstallThread : public juce::Thread
{
public:
    DownloadAndInstallThread (UpdateServer server, std::shared_ptr<InstallerLauncher> launcher);

    /** Cancels the download under way and waits for the thread: a read is ended by closing its
        request, never by killing the thread. */
    ~DownloadAndInstallThread() override;

    /** Called once when the work ends: success (the installer was started), failure with the
        text to show, or the cancel message. Set only on the message thread, before a start. */
    std::function<void (bool success, juce::String message)> onFinished;

    /** A status text and a fraction from 0 to 1. Set only on the message thread, before a start. */
    std::function<void (juce::String message, float progress)> onProgress;

    /** Downloads this address (which must be on the update server) unless a download runs. */
    void startDownload (const juce::URL& url);

    /** Reports "You cancelled the update..." and stops the work: the request under way is
        closed, nothing is unpacked or started afterwards. Message thread. */
    void cancel();

    /** The three steps of a run. */
    juce::Result download (juce::MemoryBlock& block);
    juce::Result unzip (const juce::MemoryBlock& block);
    juce::Result install();

    /** The most an update archive may hold. */
    static constexpr juce::int64 maxDownloadBytes = 512 * 1024 * 1024;

    static const juce::String downloadFailedMessage;
    static const juce::String invalidArchiveMessage;
    static const juce::String cannotRestartMessage;
    static const juce::String cancelledMessage;

private:
    void run() override;
    void post (std::function<void (DownloadAndInstallThread&)> call);
    void postProgress (const juce::String& message, float progress);
    static juce::File createPrivateFolder (const juce::File& parent);

    juce::URL downloadUrl;
    juce::File downloadFolder;
    juce::Result result = juce::Result::ok();

    UpdateConnection connection;
    std::shared_ptr<InstallerLauncher> launcher;
    juce::File installer;
    juce::WeakReference<DownloadAndInstallThread> selfReference;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DownloadAndInstallThread)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadAndInstallThread)
};
} // namespace vantor
