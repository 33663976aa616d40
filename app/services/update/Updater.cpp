/*
 * Drives the update flow from a version check to a download. checkForUpdates installs the result
 * callback and starts the checker thread; handleResult shows messages only for manual checks,
 * drops skipped versions for automatic ones, and otherwise prompts. OK in the prompt starts the
 * downloader, whose progress and end go to the UI; success asks it to quit. Dialog callbacks use
 * WeakReference, while the callbacks stored in the checker and downloader capture this and are
 * cleared in the destructor.
 */
#include "update/Updater.h"

#include "store/FileLess.h"
#include "update/SystemInstallerLauncher.h"

namespace vantor
{
namespace
{
// The values index the button list given to showMessage, so they must follow the order "OK",
// "Cancel", "Skip".
enum PromptButton
{
    okButton = 0,
    cancelButton = 1,
    skipButton = 2
};

enum ProgressEnd
{
    // Only this end value of the progress dialog cancels the download.
    cancelledByUser = 0
};
} // namespace

// A null launcher or UI is replaced by the system launcher or a default UiBehaviour.
Updater::Updater (std::shared_ptr<UiBehaviour> userInterface, UpdateServer server, std::shared_ptr<InstallerLauncher> launcher)
    : versionChecker (server),
      downloader (server, launcher != nullptr ? std::move (launcher) : std::make_shared<SystemInstallerLauncher>()),
      ui (userInterface != nullptr ? std::move (userInterface) : std::make_shared<UiBehaviour>())
{
}

Updater::~Updater()
{
    downloader.onFinished = nullptr;
    downloader.onProgress = nullptr;
    versionChecker.onResult = nullptr;

    // The dialog would otherwise outlive the program's windows.
    if (showingProgress)
        ui->hideProgress();
}

void Updater::checkForUpdates (bool automatic)
{
    // Reassigned even while a check runs, so a second call only changes whether the pending result
    // counts as automatic.
    versionChecker.onResult = [this, automatic] (VersionChecker::VersionCheckResult result)
    {
        handleResult (result, automatic);
    };

    if (! versionChecker.isThreadRunning())
        versionChecker.startThread();
}

void Updater::handleResult (const VersionChecker::VersionCheckResult& result, bool automatic)
{
    if (result.status != VersionChecker::VersionCheckResult::updateAvailable)
    {
        if (! automatic)
            ui->showMessage (result.status == VersionChecker::VersionCheckResult::upToDate ? "All good!" : "Something went wrong",
                             result.message, { "OK" });
        return;
    }

    // A skipped version is honoured only for automatic checks; a manual check still prompts.
    if (automatic && FileLess::isVersionSkipped (result.version))
        return;

    promptForUpdate (result);
}

void Updater::promptForUpdate (const VersionChecker::VersionCheckResult& result)
{
    ui->showMessage ("Update available!",
                     result.notes + "\n" + "Would you like to download and install version " + result.version + "?",
                     { "OK", "Cancel", "Skip" },
                     [weakThis = juce::WeakReference<Updater> (this), result] (int button)
                     {
                         auto* updater = weakThis.get();
                         if (updater == nullptr)
                             return;

                         // Cancel does nothing.
                         if (button == okButton)
                             updater->startDownload (result.downloadUrl);
                         else if (button == skipButton)
                             FileLess::setSkippedVersion (result.version);
                     });
}

void Updater::startDownload (const juce::URL& address)
{
    // One download at a time: a second OK while one runs is ignored and no second dialog opens.
    if (downloader.isThreadRunning())
        return;

    downloader.onFinished = [this] (bool success, juce::String message) { downloadFinished (success, message); };
    downloader.onProgress = [this] (juce::String message, float progress) { ui->updateProgress (message, progress); };
    downloader.startDownload (address);

    showingProgress = true;
    ui->showProgress ([weakThis = juce::WeakReference<Updater> (this)] (int end)
    {
        if (auto* updater = weakThis.get())
        {
            // The dialog ended by itself, so the flag is cleared and the destructor will not hide
            // it again.
            updater->showingProgress = false;
            if (end == cancelledByUser)
                updater->downloader.cancel();
        }
    });
}

void Updater::downloadFinished (bool success, const juce::String& message)
{
    showingProgress = false;
    ui->hideProgress();

    if (success)
        ui->requestQuit();
    else
        ui->showMessage ("Something went wrong...", message, { "OK" });
}
} // namespace vantor
