#pragma once

#include "model/UiBehaviour.h"
#include "update/DownloadAndInstallThread.h"
#include "update/VersionChecker.h"

#include <memory>

namespace vantor
{
/** The update check and the download it may lead to, with what the user sees of them: the
    result of a check, the "Update available!" prompt, the progress dialog and any failure.
    Each owner (the model's automatic check, the side bar's "Update" tab) has its own. Message
    thread only. */
class Updater
{
public:
    /** A null launcher starts packages through the system. */
    explicit Updater (std::shared_ptr<UiBehaviour> ui,
                      UpdateServer server = UpdateServer::configured(),
                      std::shared_ptr<InstallerLauncher> launcher = {});

    /** Stops a download first, then a check; removes the progress dialog this updater showed. */
    ~Updater();

    /** Starts a check unless one runs; the running one then reports the way this call says.
        An automatic check shows nothing unless an update the user did not skip is available. */
    void checkForUpdates (bool automatic);

    VersionChecker versionChecker;
    DownloadAndInstallThread downloader;

private:
    void handleResult (const VersionChecker::VersionCheckResult& result, bool automatic);
    void promptForUpdate (const VersionChecker::VersionCheckResult& result);
    void startDownload (const juce::URL& address);
    void downloadFinished (bool success, const juce::String& message);

    std::shared_ptr<UiBehaviour> ui;
    bool showingProgress = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Updater)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Updater)
};
} // namespace vantor
