#include "update/DownloadAndInstallThread.h"

#include "update/UpdatePackage.h"

#include <juce_events/juce_events.h>

#if ! JUCE_WINDOWS
 #include <cstdlib>
#endif

namespace vantor
{
const juce::String DownloadAndInstallThread::downloadFailedMessage { "The download failed. Are you still connected to the Internet?" };
const juce::String DownloadAndInstallThread::invalidArchiveMessage { "The downloaded file was not a valid Vantor file." };
const juce::String DownloadAndInstallThread::cannotRestartMessage { "Couldn't restart the application" };
const juce::String DownloadAndInstallThread::cancelledMessage { "You cancelled the update..." };

DownloadAndInstallThread::DownloadAndInstallThread (UpdateServer server, std::shared_ptr<InstallerLauncher> installerLauncher)
    : juce::Thread ("Download Install Thread"),
      downloadFolder (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads")),
      connection (std::move (server)),
      launcher (std::move (installerLauncher))
{
    // Made here, on the message thread, so the worker only ever copies it.
    selfReference = this;
}

DownloadAndInstallThread::~DownloadAndInstallThread()
{
    signalThreadShouldExit();
    connection.cancel();
    // The cancelled request ends within its next progress check and the rest of a run checks
    // the stop request, so the thread is waited for rather than killed mid-read.
    waitForThreadToExit (-1);
}

void DownloadAndInstallThread::startDownload (const juce::URL& url)
{
    if (isThreadRunning())
        return;

    downloadUrl = juce::URL (url); // a copy moved in: assigning a copy directly copies empty post data through a null pointer
    installer = juce::File();
    connection.allowRequests();
    startThread();
}

void DownloadAndInstallThread::cancel()
{
    // Posted before the stop, so it arrives before anything the thread posts afterwards.
    post ([] (DownloadAndInstallThread& thread)
    {
        if (thread.onFinished)
            thread.onFinished (false, cancelledMessage);
    });
    signalThreadShouldExit();
    connection.cancel();
}

//==============================================================================
void DownloadAndInstallThread::run()
{
    juce::MemoryBlock block;
    result = download (block);
    if (result.wasOk() && ! threadShouldExit())
    {
        result = unzip (block);
        if (result.wasOk() && ! threadShouldExit())
            result = install();
    }

    // A cancelled run has said so already; what failed because of the cancel is not news.
    if (result.failed() && ! threadShouldExit())
    {
        post ([message = result.getErrorMessage()] (DownloadAndInstallThread& thread)
        {
            if (thread.onFinished)
                thread.onFinished (false, message);
        });
    }
}

juce::Result DownloadAndInstallThread::download (juce::MemoryBlock& block)
{
    const auto address = downloadUrl.toString (true);
    if (! connection.getServer().isOnUpdateHost (address))
        return juce::Result::fail (downloadFailedMessage);

    bool tooLarge = false;
    juce::int64 bytesRead = 0;
    const auto fetched = connection.fetch ({ address, "Accept: application/octet-stream", 1 },
                                           [&] (const char* data, size_t size, juce::int64 total)
    {
        // A stop request ends the download with what was read so far.
        if (threadShouldExit())
            return false;

        bytesRead += (juce::int64) size;
        tooLarge = total > maxDownloadBytes || bytesRead > maxDownloadBytes;
        if (tooLarge)
            return false;

        block.append (data, size);
        postProgress ("Downloading", total > 0 ? (float) ((double) bytesRead / (double) total) : 0.0f);
        return true;
    });

    if (tooLarge)
        return juce::Result::fail (invalidArchiveMessage);
    if (fetched.failed() || connection.getStatusCode() != 200)
        return juce::Result::fail (downloadFailedMessage);
    return juce::Result::ok();
}

juce::Result DownloadAndInstallThread::unzip (const juce::MemoryBlock& block)
{
    postProgress ("Unzipping", 1.0f);

    juce::MemoryInputStream stream (block, false);
    juce::ZipFile archive (stream);
    int installerIndex = -1;
    if (UpdatePackage::check (archive, installerIndex).failed())
        return juce::Result::fail (invalidArchiveMessage);

    // Nothing else of the archive is needed; without the package, install says so.
    if (installerIndex < 0)
        return juce::Result::ok();

    const auto folder = createPrivateFolder (downloadFolder);
    if (folder == juce::File())
        return juce::Result::fail ("Failed to create a folder in " + downloadFolder.getFullPathName());

    const auto target = folder.getChildFile (UpdatePackage::installerName);
    const auto extracted = UpdatePackage::extract (archive, installerIndex, target);
    if (extracted.failed())
        return extracted;

    installer = target;
    return juce::Result::ok();
}

juce::Result DownloadAndInstallThread::install()
{
    postProgress ("Restarting", 1.0f);

    if (launcher == nullptr || ! installer.existsAsFile() || launcher->start (installer).failed())
        return juce::Result::fail (cannotRestartMessage);

    post ([] (DownloadAndInstallThread& thread)
    {
        if (thread.onFinished)
            thread.onFinished (true, {});
    });
    return juce::Result::ok();
}

//==============================================================================
juce::File DownloadAndInstallThread::createPrivateFolder (const juce::File& parent)
{
    if (! parent.createDirectory())
        return {};

   #if JUCE_WINDOWS
    const auto folder = parent.getNonexistentChildFile ("Vantor update", {}, false);
    return folder.createDirectory() ? folder : juce::File();
   #else
    // Created atomically, readable by this user only and new: nothing placed there beforehand
    // can stand in for the package.
    auto pattern = parent.getChildFile ("Vantor update XXXXXX").getFullPathName().toStdString();
    if (mkdtemp (pattern.data()) == nullptr)
        return {};
    return juce::File (juce::String (pattern));
   #endif
}

void DownloadAndInstallThread::post (std::function<void (DownloadAndInstallThread&)> call)
{
    juce::MessageManager::callAsync ([weakThis = selfReference, call = std::move (call)]
    {
        if (auto* thread = weakThis.get())
            call (*thread);
    });
}

void DownloadAndInstallThread::postProgress (const juce::String& message, float progress)
{
    post ([message, progress] (DownloadAndInstallThread& thread)
    {
        if (thread.onProgress)
            thread.onProgress (message, progress);
    });
}
} // namespace vantor
