// The update check and the download against an HTTP server on 127.0.0.1 started by each test,
// with a private HOME (preferences, Downloads) and a launcher that records what would start.

#include "AppModel.h"
#include "update/Updater.h"
#include "store/FileLess.h"

#include "LoopbackHttpServer.h"
#include "MessageLoop.h"
#include "RecordingUi.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

using namespace vantor;

namespace
{
// Stands in for the system launcher: each start records the package and reads its content at that
// moment, then returns the result the test set, which is ok unless a test changes it.
class RecordingLauncher : public InstallerLauncher
{
public:
    juce::Result start (const juce::File& package) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        started.add (package);
        contents.add (package.loadFileAsString());
        return result;
    }

    // Guards started and contents against a start that runs on a thread other than the test's.
    std::mutex lock;
    juce::Array<juce::File> started;
    juce::StringArray contents;
    juce::Result result = juce::Result::ok();
};

struct ArchiveEntry
{
    juce::String path, content;
    int compressionLevel = 6;
};

// Builds a zip in memory from path and text pairs; level 0 stores an entry uncompressed, so its
// full size crosses the wire, which the slow download relies on.
juce::MemoryBlock makeArchive (const std::vector<ArchiveEntry>& entries)
{
    juce::ZipFile::Builder builder;
    // The MemoryBlock is a temporary that dies at the end of the statement, so the stream is told
    // to keep its own copy; the builder takes ownership of the stream.
    for (const auto& entry : entries)
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (entry.content.toRawUTF8(), entry.content.getNumBytesAsUTF8()), true),
                          entry.compressionLevel, entry.path, juce::Time::getCurrentTime());
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream out (bytes, false);
    builder.writeToStream (out, nullptr);
    // The stream writes into bytes, and flush trims bytes to the written size before it is
    // returned, while out is still alive.
    out.flush();
    return bytes;
}

/** An archive whose "Vantor.msi" is a symbolic link to a file elsewhere. */
juce::MemoryBlock makeArchiveWithLink (const juce::File& scratch)
{
    // Makes a real link in the scratch folder and packs it under the package's name, so this
    // archive's only Vantor.msi is a link rather than a plain file.
    const auto target = scratch.getChildFile ("target.txt");
    target.replaceWithText ("elsewhere");
    const auto link = scratch.getChildFile ("link");
    link.deleteFile();
    target.createSymbolicLink (link, true);

    juce::ZipFile::Builder builder;
    builder.addFile (link, 0, "Vantor.msi");
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream out (bytes, false);
    builder.writeToStream (out, nullptr);
    out.flush();
    return bytes;
}

// The feed path is what UpdateServer appends to its base, and the archive path is where offer
// points the download.
const juce::String feedPath = "/5176/overview.xml";
const juce::String archivePath = "/files/update.zip";

/** A feed whose latest release offers this version and download address. */
juce::String feedText (const juce::String& version, const juce::String& download)
{
    // The older 3.9.0 release comes first, so the tests pass only when the release marked latest
    // is the one read. The mac entry leads to archivePath plus ".mac", which the server never
    // serves.
    return "<data><release version=\"3.9.0\"/>"
           "<release version=\"" + version + "\" latest=\"true\"><body>Faster.</body>"
           "<download os=\"mac\">" + download + ".mac</download>"
           "<download os=\"windows\">" + download + "</download></release></data>";
}

juce::String addressOn (LoopbackHttpServer& server, const juce::String& path)
{
    return server.getBaseAddress() + path.substring (1);
}

// Serves the bytes with the Response defaults: status 200 and a Content-Length header.
void serveArchiveOn (LoopbackHttpServer& server, juce::MemoryBlock bytes)
{
    LoopbackHttpServer::Response response;
    response.body = std::move (bytes);
    server.serve (archivePath, std::move (response));
}

// Each test gets a fresh temporary HOME, loopback server, recording UI and launcher, and an
// Updater wired to them, so skipped versions and downloaded files do not carry over between tests.
class UpdaterTest : public testing::Test
{
protected:
    UpdaterTest()
    {
        // Built in the body, after every member exists, because testServer needs the server's
        // port.
        updater = std::make_unique<Updater> (ui, testServer(), launcher);
    }

    ~UpdaterTest() override
    {
        // The Updater and its threads go first, while the server, UI, launcher and home they may
        // still use exist.
        updater.reset();
    }

    // Points the Updater at the loopback server and allows the loopback HTTP that the address
    // rules otherwise refuse.
    UpdateServer testServer() { return { server.getBaseAddress(), true, 1000 }; }

    // Publishes a feed that marks the given version as latest, with a download leading to
    // archivePath on this server; the archive itself must be served separately.
    void offer (const juce::String& version) { server.serveText (feedPath, feedText (version, addressOn (server, archivePath))); }

    /** Runs a check to its end and delivers its result. */
    void check (bool automatic)
    {
        updater->checkForUpdates (automatic);
        // Waits up to 10 s for the checker's thread to stop; the 20 ms that follow let results
        // posted to the message loop reach the UI before the test looks.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! updater->versionChecker.isThreadRunning(); }, 10000));
        pumpMessagesFor (20);
    }

    /** Accepts the offered update and runs the download to its end. */
    void acceptUpdate()
    {
        // The recorded UI answers a message with the button at index messageAnswer: 0 picks OK
        // among OK, Cancel and Skip, which starts the download, and it goes back to -1 once the
        // check has run.
        ui->messageAnswer = 0;
        check (false);
        ui->messageAnswer = -1;
        // The download runs on the downloader thread, so waiting for that thread to stop covers
        // both success and failure.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! updater->downloader.isThreadRunning(); }, 10000));
        pumpMessagesFor (20);
    }

    /** Accepts an offered update whose archive comes slowly, and waits until its download shows
        progress. */
    void startSlowDownload()
    {
        offer ("4.0.4");
        LoopbackHttpServer::Response slow;
        // "slow" repeated 50000 times is 200000 bytes, stored uncompressed. Sent 8192 bytes every
        // 200 ms, that is about 25 pieces over some 5 s, long enough for a test to act
        // mid-download.
        slow.body = makeArchive ({ { "Vantor.msi", juce::String::repeatedString ("slow", 50000), 0 } });
        slow.bytesPerPause = 8192;
        slow.pauseMs = 200;
        server.serve (archivePath, std::move (slow));

        ui->messageAnswer = 0;
        check (false);
        ui->messageAnswer = -1;
        // Once progress has been reported, the transfer is under way with seconds still to go.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ui->progress.size() > 0; }, 10000));
    }

    juce::String lastMessage() const
    {
        // Gives "title / text" of the latest message, or an empty string when none was shown.
        return ui->messages.empty() ? juce::String() : ui->messages.back().title + " / " + ui->messages.back().text;
    }

    static juce::File downloads() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads"); }

    // Declared first, so the temporary HOME exists before the server, UI and Updater are made, and
    // outlives them all.
    TemporaryHome home;
#if JUCE_WINDOWS
    /** Windows takes the Downloads folder from the user's profile folder, which cannot be
        redirected for one test as Documents can: what a test adds there goes with the test. */
    struct DownloadsCleanup
    {
        // Snapshot taken when the fixture is built; at the end only entries absent from it are
        // deleted, so the user's own downloads stay.
        juce::Array<juce::File> before = downloads().findChildFiles (juce::File::findFilesAndDirectories, false);

        ~DownloadsCleanup()
        {
            for (const auto& entry : downloads().findChildFiles (juce::File::findFilesAndDirectories, false))
                if (! before.contains (entry))
                    entry.deleteRecursively();
        }
    } downloadsCleanup;
#endif
    LoopbackHttpServer server;
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    std::unique_ptr<Updater> updater;
};

//==============================================================================
struct VersionCase
{
    const char* name;
    const char* version;
    bool newer;
};

class RemoteVersionTest : public testing::TestWithParam<VersionCase> {};

// The cases put the running version at 4.0.3. Equal or older counts as not newer, and so does the
// shorter 4.0. A fourth part is ignored, a leading blank, a plus sign and trailing letters are
// read past, and empty or non-numeric text is never newer.
TEST_P (RemoteVersionTest, ComparesTheFirstThreePartsAsNumbers)
{
    EXPECT_EQ (VersionChecker::isRemoteNewer (GetParam().version), GetParam().newer);
}

INSTANTIATE_TEST_SUITE_P (Versions, RemoteVersionTest,
                          testing::Values (VersionCase { "LaterPatch", "4.0.10", true },
                                           VersionCase { "LaterMinor", "4.1", true },
                                           VersionCase { "LaterMajor", "5", true },
                                           VersionCase { "Same", "4.0.3", false },
                                           VersionCase { "ShortSame", "4.0", false },
                                           VersionCase { "FourthPartIgnored", "4.0.3.9", false },
                                           VersionCase { "Older", "3.9.9", false },
                                           VersionCase { "Empty", "", false },
                                           VersionCase { "NotANumber", "true", false },
                                           VersionCase { "LeadingBlankAndSign", " +4.0.4", true },
                                           VersionCase { "TrailingLetters", "4.0.4beta", true }),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (UpdaterTest, UpToDateIsReportedOnlyWhenAskedFor)
{
    // An automatic check stays silent when up to date; only a check the user asked for says so,
    // with a single OK button.
    offer ("4.0.3");

    check (true);
    EXPECT_TRUE (ui->messages.empty());

    check (false);
    EXPECT_EQ (lastMessage(), "All good! / " + VersionChecker::upToDateMessage);
    EXPECT_EQ (ui->messages.back().buttons, juce::StringArray ("OK"));
}

TEST_F (UpdaterTest, NewerVersionIsOffered)
{
    offer ("4.0.4");

    check (true);

    ASSERT_EQ (ui->messages.size(), 1u);
    EXPECT_EQ (ui->messages[0].title, "Update available!");
    EXPECT_EQ (ui->messages[0].text, "Faster.\nWould you like to download and install version 4.0.4?");
    EXPECT_EQ (ui->messages[0].buttons, juce::StringArray ({ "OK", "Cancel", "Skip" }));
    EXPECT_EQ (server.getRequests(), juce::StringArray (feedPath + "|*/*")) << "one request, nothing downloaded";
}

// Answer 2 picks Skip, which records 4.0.4 under the temporary HOME. Afterwards the automatic
// check ignores 4.0.4, a manual one still offers it, and the newer 4.0.5 is offered even by the
// automatic check.
TEST_F (UpdaterTest, SkippedVersionSilencesOnlyTheAutomaticCheck)
{
    offer ("4.0.4");
    ui->messageAnswer = 2;
    check (false);
    ui->messageAnswer = -1;
    EXPECT_TRUE (FileLess::isVersionSkipped ("4.0.4"));

    check (true);
    EXPECT_EQ (ui->messages.size(), 1u);

    check (false);
    EXPECT_EQ (ui->messages.size(), 2u);
    EXPECT_EQ (ui->messages.back().title, "Update available!");

    offer ("4.0.5");
    check (true);
    EXPECT_EQ (ui->messages.size(), 3u);
}

// One feed that cannot yield an offer; message refers to one of VersionChecker's static strings
// rather than holding a copy.
struct FailedCheckCase
{
    const char* name;
    std::function<void (LoopbackHttpServer&)> serve;
    const juce::String& message;
};

class FailedCheckTest : public UpdaterTest, public testing::WithParamInterface<FailedCheckCase> {};

TEST_P (FailedCheckTest, ManualCheckSaysWhatWentWrong)
{
    // Each failure is silent on the automatic check and named on the manual one.
    GetParam().serve (server);

    check (true);
    EXPECT_TRUE (ui->messages.empty());

    check (false);
    EXPECT_EQ (lastMessage(), "Something went wrong / " + GetParam().message);
}

// NotFound serves nothing, so the server answers 404, and RedirectLoop sends the feed path to
// itself. The oversized feed is 1,200,013 bytes and is expected to be refused as unreadable. A
// readable feed with no release marked latest gets its own message.
INSTANTIATE_TEST_SUITE_P (
    Feeds, FailedCheckTest,
    testing::Values (
        FailedCheckCase { "HtmlPage", [] (auto& s) { s.serveText (feedPath, "<html><body>Welcome</body></html>"); },
                          VersionChecker::noInfoMessage },
        FailedCheckCase { "NotXml", [] (auto& s) { s.serveText (feedPath, "version=4.0.4"); }, VersionChecker::noInfoMessage },
        FailedCheckCase { "BrokenUtf8",
                          [] (auto& s)
                          {
                              // sizeof minus one leaves out the array's closing zero, so exactly
                              // the listed bytes are served.
                              const char bytes[] = "<ht1>bo\xff\xff\xff</d\xffhtml><body>\xf0";
                              LoopbackHttpServer::Response broken;
                              broken.body.append (bytes, sizeof (bytes) - 1);
                              s.serve (feedPath, std::move (broken));
                          },
                          VersionChecker::noInfoMessage },
        FailedCheckCase { "NoLatest", [] (auto& s) { s.serveText (feedPath, "<data><release version=\"4.0.4\"/></data>"); },
                          VersionChecker::noLatestMessage },
        FailedCheckCase { "NotFound", [] (auto&) {}, VersionChecker::noInfoMessage },
        FailedCheckCase { "RedirectLoop", [] (auto& s) { s.serveRedirect (feedPath, feedPath); }, VersionChecker::noInfoMessage },
        FailedCheckCase { "OversizedFeed",
                          [] (auto& s) { s.serveText (feedPath, "<data>" + juce::String::repeatedString ("<x/>", 300000) + "</data>"); },
                          VersionChecker::noInfoMessage }),
    [] (const auto& info) { return std::string (info.param.name); });

// The refusal keeps downloaded code on the update server; the user hears that it happened and
// why, not that the feed could not be read.
TEST_F (UpdaterTest, ADownloadOnAnotherHostIsRefusedWithTheReason)
{
    const auto elsewhere = addressOn (server, archivePath).replace ("127.0.0.1", "localhost");
    server.serveText (feedPath, feedText ("4.0.4", elsewhere));

    check (false);

    // For port 8080 this gives localhost:8080, the form the refusal quotes.
    const auto hostAndPort = elsewhere.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
    EXPECT_TRUE (lastMessage().startsWith ("Something went wrong / Version 4.0.4 is out, but its download address was refused: "))
        << lastMessage();
    EXPECT_TRUE (lastMessage().contains ("it points to " + hostAndPort + ", another host than the update server")) << lastMessage();
    EXPECT_FALSE (lastMessage().contains (VersionChecker::noInfoMessage));
    EXPECT_EQ (server.getRequests(), juce::StringArray (feedPath + "|*/*")) << "nothing downloaded";
}

// The chain goes from the feed path to /a, /b, /c, /d and /e, five redirects, each hop pointing to
// the next letter through hop[0] + 1. Six requests reach the server in all, the last returning a
// feed at 4.0.3.
TEST_F (UpdaterTest, RedirectsAreFollowedUpToFive)
{
    server.serveRedirect (feedPath, "/a");
    for (auto hop : { "a", "b", "c", "d" })
        server.serveRedirect ("/" + juce::String (hop), "/" + juce::String::charToString ((juce::juce_wchar) (hop[0] + 1)));
    server.serveText ("/e", feedText ("4.0.3", addressOn (server, archivePath)));

    check (false);

    EXPECT_EQ (lastMessage(), "All good! / " + VersionChecker::upToDateMessage);
    EXPECT_EQ (server.getRequests().size(), 6);
}

// The stalled request never gets an answer, so only the check's own timeout ends it, and that must
// happen within check's 10 s wait.
TEST_F (UpdaterTest, StalledServerEndsTheCheckAfterItsTimeout)
{
    LoopbackHttpServer::Response stall;
    stall.stall = true;
    server.serve (feedPath, stall);

    check (false);

    EXPECT_EQ (lastMessage(), "Something went wrong / " + VersionChecker::noInfoMessage);
}

TEST_F (UpdaterTest, DestroyingAnUpdaterEndsItsStalledCheck)
{
    LoopbackHttpServer::Response stall;
    stall.stall = true;
    server.serve (feedPath, stall);
    // With a 60 s timeout the check cannot end by timing out during the test, so only the
    // destructor can stop it.
    auto generous = testServer();
    generous.timeoutMs = 60000;
    auto waiting = std::make_unique<Updater> (ui, generous, launcher);

    waiting->checkForUpdates (false);
    // Waits until the request has reached the server, so the destructor interrupts a check that is
    // really waiting.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return server.getRequests().size() == 1; }, 5000));
    waiting.reset(); // returns once the closed request ends the check, long before the timeout

    pumpMessagesFor (20);
    // A check ended by destruction reports nothing.
    EXPECT_TRUE (ui->messages.empty());
}

//==============================================================================
TEST_F (UpdaterTest, AcceptedUpdateStartsThePackageFromAFreshPrivateFolderAndQuits)
{
    offer ("4.0.4");
    serveArchiveOn (server, makeArchive ({ { "readme.txt", "read me" }, { "Vantor.msi", "the installer" } }));
    // A file planted under the package's name in Downloads must be neither started nor
    // overwritten; the package goes into a new folder below Downloads.
    downloads().createDirectory();
    downloads().getChildFile ("Vantor.msi").replaceWithText ("planted");

    acceptUpdate();

    ASSERT_EQ (launcher->started.size(), 1);
    const auto package = launcher->started[0];
    EXPECT_EQ (package.getFileName(), "Vantor.msi");
    EXPECT_EQ (launcher->contents[0].toStdString(), "the installer");
    EXPECT_EQ (package.getParentDirectory().getParentDirectory(), downloads());
    EXPECT_FALSE (package.getSiblingFile ("readme.txt").exists()) << "only the package is unpacked";
#if ! JUCE_WINDOWS
    // On POSIX systems the new folder is open only to its owner.
    struct stat folder {};
    ASSERT_EQ (stat (package.getParentDirectory().getFullPathName().toRawUTF8(), &folder), 0);
    EXPECT_EQ (folder.st_mode & 0777, 0700u);
#endif
    EXPECT_EQ (downloads().getChildFile ("Vantor.msi").loadFileAsString(), juce::String ("planted"));

    // Success asks the app to quit once, hides the progress and shows no message beyond the
    // prompt, and the last two progress entries are unzipping and restarting at 1.00.
    EXPECT_EQ (ui->quitRequests, 1);
    EXPECT_FALSE (ui->progressShown);
    EXPECT_EQ (ui->messages.size(), 1u) << lastMessage();
    EXPECT_TRUE (ui->progress.contains ("Downloading 1.00"));
    EXPECT_EQ (ui->progress[ui->progress.size() - 2], "Unzipping 1.00");
    EXPECT_EQ (ui->progress[ui->progress.size() - 1], "Restarting 1.00");
    EXPECT_TRUE (server.getRequests().contains (archivePath + "|application/octet-stream"));
}

TEST_F (UpdaterTest, ResponseWithoutLengthIsReadToItsEnd)
{
    offer ("4.0.4");
    LoopbackHttpServer::Response response;
    response.body = makeArchive ({ { "Vantor.msi", juce::String::repeatedString ("x", 100000) } });
    response.sendContentLength = false;
    server.serve (archivePath, std::move (response));

    acceptUpdate();

    ASSERT_EQ (launcher->started.size(), 1);
    EXPECT_EQ (launcher->contents[0].length(), 100000);
}

TEST_F (UpdaterTest, OneRedirectOfTheDownloadIsFollowed)
{
    offer ("4.0.4");
    server.serveRedirect (archivePath, "/files/moved.zip");
    LoopbackHttpServer::Response moved;
    moved.body = makeArchive ({ { "Vantor.msi", "moved installer" } });
    server.serve ("/files/moved.zip", std::move (moved));

    acceptUpdate();

    EXPECT_EQ (launcher->contents, juce::StringArray ("moved installer"));
}

struct FailedDownloadCase
{
    const char* name;
    std::function<void (LoopbackHttpServer&, const juce::File& scratch)> serve;
    const juce::String& message;
};

class FailedDownloadTest : public UpdaterTest, public testing::WithParamInterface<FailedDownloadCase> {};

// Every failure leaves nothing started, no quit, no progress shown and no evil.msi outside the new
// folder. Download failures use a title with an ellipsis, unlike check failures.
TEST_P (FailedDownloadTest, NothingStartsAndTheUserIsTold)
{
    offer ("4.0.4");
    GetParam().serve (server, home.getHome());

    acceptUpdate();

    EXPECT_EQ (lastMessage(), "Something went wrong... / " + GetParam().message);
    EXPECT_TRUE (launcher->started.isEmpty());
    EXPECT_EQ (ui->quitRequests, 0);
    EXPECT_FALSE (ui->progressShown);
    EXPECT_FALSE (downloads().getChildFile ("evil.msi").exists());
    EXPECT_FALSE (home.getHome().getChildFile ("evil.msi").exists());
}

// DotDotEntry and BrokenUtf8Name also hold a plain Vantor.msi, so one unsafe entry makes the whole
// archive invalid. SymlinkEntry's only Vantor.msi is a link, and PackageInAFolder shows that only
// a top-level Vantor.msi counts.
INSTANTIATE_TEST_SUITE_P (
    Downloads, FailedDownloadTest,
    testing::Values (
        FailedDownloadCase { "NotFound", [] (auto&, auto&) {}, DownloadAndInstallThread::downloadFailedMessage },
        FailedDownloadCase { "TwoRedirects",
                             [] (auto& s, auto&)
                             {
                                 s.serveRedirect (archivePath, "/files/a.zip");
                                 s.serveRedirect ("/files/a.zip", "/files/b.zip");
                             },
                             DownloadAndInstallThread::downloadFailedMessage },
        FailedDownloadCase { "NotAnArchive",
                             [] (auto& s, auto&) { serveArchiveOn (s, juce::MemoryBlock ("not a zip", 9)); },
                             DownloadAndInstallThread::invalidArchiveMessage },
        FailedDownloadCase { "WithoutThePackage",
                             [] (auto& s, auto&) { serveArchiveOn (s, makeArchive ({ { "Setup.exe", "x" } })); },
                             DownloadAndInstallThread::cannotRestartMessage },
        FailedDownloadCase { "PackageInAFolder",
                             [] (auto& s, auto&) { serveArchiveOn (s, makeArchive ({ { "inner/Vantor.msi", "x" } })); },
                             DownloadAndInstallThread::cannotRestartMessage },
        FailedDownloadCase { "DotDotEntry",
                             [] (auto& s, auto&)
                             {
                                 serveArchiveOn (s, makeArchive ({ { "Vantor.msi", "x" }, { "../evil.msi", "x" } }));
                             },
                             DownloadAndInstallThread::invalidArchiveMessage },
        FailedDownloadCase { "AbsoluteEntry",
                             [] (auto& s, auto&) { serveArchiveOn (s, makeArchive ({ { "/tmp/evil.msi", "x" } })); },
                             DownloadAndInstallThread::invalidArchiveMessage },
        FailedDownloadCase { "BrokenUtf8Name",
                             [] (auto& s, auto&)
                             {
                                 serveArchiveOn (s, makeArchive ({ { "Vantor.msi", "x" }, { juce::String::fromUTF8 ("\xff\xff", 2), "x" } }));
                             },
                             DownloadAndInstallThread::invalidArchiveMessage },
        FailedDownloadCase { "SymlinkEntry",
                             [] (auto& s, auto& scratch) { serveArchiveOn (s, makeArchiveWithLink (scratch)); },
                             DownloadAndInstallThread::invalidArchiveMessage }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (UpdaterTest, FailedStartIsReportedInsteadOfQuitting)
{
    offer ("4.0.4");
    serveArchiveOn (server, makeArchive ({ { "Vantor.msi", "the installer" } }));
    // The start is attempted once, and its failure becomes the cannot-restart message while the
    // app keeps running.
    launcher->result = juce::Result::fail ("no handler");

    acceptUpdate();

    EXPECT_EQ (launcher->started.size(), 1);
    EXPECT_EQ (lastMessage(), "Something went wrong... / " + DownloadAndInstallThread::cannotRestartMessage);
    EXPECT_EQ (ui->quitRequests, 0);
}

TEST_F (UpdaterTest, CancelDuringASlowDownloadClosesItAndStartsNothing)
{
    ASSERT_NO_FATAL_FAILURE (startSlowDownload());

    // Cancelling from the progress ends the slow transfer well before its roughly 5 s, and no
    // folder is left in Downloads.
    ui->pressProgressCancel();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! updater->downloader.isThreadRunning(); }, 5000));
    pumpMessagesFor (50);

    EXPECT_EQ (lastMessage(), "Something went wrong... / " + DownloadAndInstallThread::cancelledMessage);
    EXPECT_EQ (ui->messages.size(), 2u) << "the prompt and the cancel message, nothing else";
    EXPECT_TRUE (launcher->started.isEmpty());
    EXPECT_FALSE (downloads().exists() && downloads().getNumberOfChildFiles (juce::File::findDirectories) > 0);
}
TEST_F (UpdaterTest, DestroyingTheUpdaterDuringADownloadStopsItAndHidesTheProgress)
{
    ASSERT_NO_FATAL_FAILURE (startSlowDownload());
    ASSERT_TRUE (ui->progressShown);

    updater.reset(); // as at shutdown: returns once the closed request ends the download

    // Checked before any messages are pumped, so the progress must be hidden during destruction
    // itself.
    EXPECT_FALSE (ui->progressShown);
    pumpMessagesFor (50);
    EXPECT_TRUE (launcher->started.isEmpty());
    EXPECT_EQ (ui->messages.size(), 1u) << "nothing is reported after the updater is gone";
}

//==============================================================================
TEST_F (UpdaterTest, TheModelChecksAutomaticallyOnceTheMessageLoopRuns)
{
    offer ("4.0.4");
    // Construction alone sends nothing; the automatic check starts only once messages are pumped,
    // and sends a single feed request.
    AppEnvironment environment;
    environment.ui = ui;
    environment.updateServer = testServer();
    environment.installerLauncher = launcher;
    AppModel model (std::move (environment));
    EXPECT_TRUE (server.getRequests().isEmpty());

    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! ui->messages.empty(); }, 5000));
    EXPECT_EQ (ui->messages[0].title, "Update available!");
    EXPECT_EQ (server.getRequests().size(), 1);
}
} // namespace
