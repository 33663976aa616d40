#pragma once

#include "update/UpdateConnection.h"
#include "update/UpdateServer.h"

#include <functional>

namespace vantor
{
/** Asks the update server, on a thread of its own, whether a version newer than the program's
    exists, and posts exactly one result per run to the message thread. */
class VersionChecker : public juce::Thread
{
public:
    struct VersionCheckResult
    {
        enum Status
        {
            updateAvailable = 0,
            upToDate = 1,
            failed = 2
        };

        int status = failed;
        juce::String message;       // shown for upToDate and failed
        juce::String version;       // the latest version the feed offers
        juce::String notes;         // its release notes (updateAvailable only)
        juce::URL downloadUrl;      // its archive (updateAvailable only)
    };

    explicit VersionChecker (UpdateServer server);

    /** Ends a check under way (closing its request) and waits for the thread. */
    ~VersionChecker() override;

    /** Called on the message thread with a copy of each run's result. Set it only on the message
        thread. */
    std::function<void (VersionCheckResult)> onResult;

    /** Whether the feed's version is newer than the program's: the first three dot-separated
        parts compared as numbers read the way atol reads them (missing parts are 0). */
    static bool isRemoteNewer (const juce::String& remoteVersion);

    /** Decides from the feed's text, as run does; `server` says where downloads may come from. */
    static VersionCheckResult readFeed (const juce::String& feedText, const UpdateServer& server);

    /** The most feed text read before the check gives up. */
    static constexpr size_t maxFeedBytes = 1024 * 1024;

    static const juce::String noInfoMessage;
    static const juce::String noLatestMessage;
    static const juce::String upToDateMessage;

    /** What a failed check says when the feed offers a newer version whose download address
        the update server refuses (`reason` is UpdateServer::whyRefused's clause). */
    static juce::String refusedDownloadMessage (const juce::String& version, const juce::String& reason);

private:
    void run() override;
    juce::String fetchFeed();

    VersionCheckResult result;
    std::function<void()> postResult;
    UpdateConnection connection;
    juce::WeakReference<VersionChecker> selfReference;

    JUCE_DECLARE_WEAK_REFERENCEABLE (VersionChecker)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionChecker)
};
} // namespace vantor
