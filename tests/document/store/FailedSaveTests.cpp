#include "StoreTestSupport.h"
#include "model/DataManager.h"

#include <deque>

using namespace vantor;

namespace
{
/** Records like RecordingUi and answers each message with the next queued answer; a message
    without one stays unanswered, as a dialog still on screen. */
class QueuedAnswersUi : public RecordingUi
{
public:
    void showMessage (const juce::String& title, const juce::String& text,
                      const juce::StringArray& buttons, std::function<void (int)> onResult) override
    {
        RecordingUi::showMessage (title, text, buttons, onResult);
        if (answers.empty() || ! onResult)
            return;
        const auto next = answers.front();
        answers.pop_front();
        onResult (next);
    }

    std::deque<int> answers;
};

enum Answer
{
    closed = -1,
    tryAgain = 0,
    saveElsewhere = 1,
    discard = 2
};

enum QuitAnswer
{
    recordAgain = 0,
    quitAnyway = 1
};

const juce::String noticeTitle { "Oh no! Save error..." };
const juce::String questionTitle { "Your edits aren't saved" };
const juce::String nextStartTitle { "The next start would open another show" };
} // namespace

/** A store whose project lives in a folder that can be taken away, so that its saves fail the
    way they do on a vanished or unwritable drive. */
class FailedSave : public StoreFixture
{
protected:
    void SetUp() override
    {
        rememberLastFile (writeFile (project(), projectText ("4.0.3", "before")));
        store = std::make_unique<TestStore>();
        store->setUiBehaviour (ui);
        store->onSavedStateChanged = [this] (bool saved) { savedStates.add (saved ? "saved" : "unsaved"); };
    }

    juce::File projectFolder() const { return home.getHome().getChildFile ("shows"); }
    juce::File project() const { return projectFolder().getChildFile ("show.xml"); }

    /** Edits the marker and waits until the deferred save has been tried. */
    void editAndAwaitSave (const juce::String& marker)
    {
        store->getOrCreateChild ("marker").setProperty (DocumentIds::name, marker, nullptr);
        const auto before = savedStates.size();
        store->markUnsaved(); // tells "unsaved" at once, and the save's outcome a second later
        ASSERT_TRUE (pumpMessagesUntil ([this, before] { return savedStates.size() >= before + 2; }, 3000));
    }

    /** Loses the project's folder, edits and waits until the save has failed. */
    void failASave()
    {
        ASSERT_TRUE (projectFolder().deleteRecursively());
        editAndAwaitSave ("after");
        ASSERT_FALSE (store->isSaved());
    }

    int countMessages (const juce::String& title) const
    {
        return (int) std::count_if (ui->messages.begin(), ui->messages.end(),
                                    [&title] (const auto& message) { return message.title == title; });
    }

    std::shared_ptr<QueuedAnswersUi> ui = std::make_shared<QueuedAnswersUi>();
    std::unique_ptr<TestStore> store;
    juce::StringArray savedStates;
};

TEST_F (FailedSave, TheFirstFailureOfEachCauseIsToldOnceAndSaysWhatAndWhy)
{
    failASave();
    ASSERT_EQ (ui->messages.size(), 1u);
    const auto notice = ui->messages.front();
    EXPECT_EQ (notice.title, noticeTitle);
    EXPECT_EQ (notice.buttons, juce::StringArray ("OK"));
    EXPECT_TRUE (notice.text.startsWith ("I couldn't save " + project().getFullPathName() + ": ")) << notice.text;
    EXPECT_GT (notice.text.fromFirstOccurrenceOf (": ", false, false).length(), 10) << "the system's reason is given";
    EXPECT_TRUE (notice.text.contains ("plugins may already show your latest edits")) << notice.text;

    // The same cause again: only the unsaved state says it.
    editAndAwaitSave ("again");
    EXPECT_FALSE (store->isSaved());
    EXPECT_EQ (ui->messages.size(), 1u);

    // Another cause is told in its turn.
    ASSERT_TRUE (project().createDirectory());
    editAndAwaitSave ("again");
    ASSERT_EQ (ui->messages.size(), 2u);
    EXPECT_NE (ui->messages.back().text, notice.text);

    // Once the file can be written, the edits land and the state says so.
    ASSERT_TRUE (project().deleteRecursively());
    ASSERT_TRUE (projectFolder().createDirectory());
    editAndAwaitSave ("again");
    EXPECT_TRUE (store->isSaved());
    EXPECT_EQ (markerInFile (project()), "again");
    EXPECT_EQ (savedStates[savedStates.size() - 1], "saved");
}

TEST_F (FailedSave, LeavingWhileAFailingSaveIsWrittenAsksAndTellsNothingMore)
{
    ASSERT_TRUE (projectFolder().deleteRecursively());
    bool proceeded = false;
    store->whileSaving = [this, &proceeded] { store->whenEditsAreSafe ([&proceeded] { proceeded = true; }); };
    store->getOrCreateChild ("marker").setProperty (DocumentIds::name, "after", nullptr);
    store->markUnsaved();

    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! ui->messages.empty(); }, 3000));
    pumpMessagesFor (300); // the outcome was taken in while leaving: no notice follows the question
    ASSERT_EQ (ui->messages.size(), 1u);
    EXPECT_EQ (ui->messages.front().title, questionTitle);
    EXPECT_TRUE (ui->messages.front().text.startsWith ("I couldn't save " + project().getFullPathName() + ": "));
    EXPECT_FALSE (proceeded);
    EXPECT_FALSE (store->isSaved());
}

TEST_F (FailedSave, AnUnwritableVertsFileIsToldWithoutThePluginsNote)
{
    // The project is written; only the separate "verts.dat" is refused.
    ASSERT_TRUE (preferencesFolder().getChildFile ("verts.dat").createDirectory());
    store->getOrCreateChild (DocumentIds::data).setProperty ("a", 1, nullptr);
    editAndAwaitSave ("after");

    EXPECT_FALSE (store->isSaved());
    ASSERT_EQ (ui->messages.size(), 1u);
    EXPECT_TRUE (ui->messages.front().text.startsWith ("I couldn't save " + preferencesFolder().getChildFile ("verts.dat").getFullPathName()));
    EXPECT_FALSE (ui->messages.front().text.contains ("plugins"));
}

// The system ends the program: nobody may be there to answer, so nothing is asked or told.
TEST_F (FailedSave, SavingWithoutAskingWritesWhatItCanAndSaysNothing)
{
    struct Case
    {
        const char* name;
        bool failFirst;
        bool folderBack;
        const char* savedMarker; // nullptr: no file there
    };
    const Case cases[] = {
        { "a pending edit", false, true, "after" },
        { "a failed save, the folder back", true, true, "after" },
        { "a failed save, still failing", true, false, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        store.reset();
        SetUp();
        if (c.failFirst)
        {
            failASave();
        }
        else
        {
            store->getOrCreateChild ("marker").setProperty (DocumentIds::name, "after", nullptr);
            store->markUnsaved();
        }
        if (c.folderBack)
        {
            ASSERT_TRUE (projectFolder().createDirectory());
        }
        ui->messages.clear();

        store->saveWithoutAsking();

        EXPECT_TRUE (ui->messages.empty());
        EXPECT_EQ (store->isSaved(), c.savedMarker != nullptr);
        if (c.savedMarker != nullptr)
        {
            EXPECT_EQ (markerInFile (project()), c.savedMarker);
        }
        else
        {
            EXPECT_FALSE (project().existsAsFile());
        }
    }
}

TEST_F (FailedSave, LeavingAskedAfterAFailedSaveDoesWhatTheUserChose)
{
    struct Case
    {
        const char* name;
        std::deque<int> answers;
        bool restoreFolderFirst;
        bool proceeds;
        const char* savedMarker; // in the file the store ends on; nullptr: no file there
        int questions;
        bool quitting = false;
    };
    const Case cases[] = {
        { "try again once the folder is back", { tryAgain }, true, true, "after", 1 },
        { "try again while it still fails, then discard", { tryAgain, discard }, false, true, nullptr, 2 },
        { "save elsewhere", { saveElsewhere }, false, true, "after", 1 },
        { "discard", { discard }, false, true, nullptr, 1 },
        { "the question closed", { closed }, false, false, nullptr, 1 },
        { "save elsewhere when quitting, under a name without extension", { saveElsewhere }, false, true, "after", 1, true },
        { "discard when quitting", { discard }, false, true, nullptr, 1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        store.reset();
        SetUp();
        failASave();
        ui->messages.clear();
        if (c.restoreFolderFirst)
        {
            ASSERT_TRUE (projectFolder().createDirectory());
        }
        // A quitting user's name goes without the extension, which the show's file gets.
        const auto elsewhere = home.getHome().getChildFile (juce::String ("elsewhere ") + c.name + ".xml");
        ui->answer = c.quitting ? elsewhere.withFileExtension ({}) : elsewhere;
        ui->answers = c.answers;

        bool proceeded = false;
        if (c.quitting)
            store->whenReadyToQuit ([&proceeded] { proceeded = true; });
        else
            store->whenEditsAreSafe ([&proceeded] { proceeded = true; });

        EXPECT_EQ (proceeded, c.proceeds);
        EXPECT_EQ (countMessages (questionTitle), c.questions);
        EXPECT_EQ (countMessages (noticeTitle), 0) << "the question says it all";
        EXPECT_EQ (countMessages (nextStartTitle), 0) << "the preferences name the show";
        if (c.savedMarker != nullptr)
        {
            EXPECT_TRUE (store->getFile().hasFileExtension ("xml")) << store->getFile().getFullPathName();
            EXPECT_EQ (markerInFile (store->getFile()), c.savedMarker);
        }
        else
        {
            EXPECT_FALSE (store->getFile().existsAsFile());
        }
    }
}

TEST_F (FailedSave, ThePendingSaveIsWrittenBeforeLeavingWithoutAQuestion)
{
    store->getOrCreateChild ("marker").setProperty (DocumentIds::name, "pending", nullptr);
    store->markUnsaved();

    bool proceeded = false;
    store->whenEditsAreSafe ([&proceeded] { proceeded = true; });

    EXPECT_TRUE (proceeded);
    EXPECT_TRUE (ui->messages.empty());
    EXPECT_EQ (markerInFile (project()), "pending");
}

/** A store whose preferences cannot be written: a folder stands where they belong. */
class UnrecordedShow : public FailedSave
{
protected:
    void SetUp() override
    {
        FailedSave::SetUp();
        ASSERT_TRUE (preferencesFile().deleteFile());
        ASSERT_TRUE (preferencesFile().createDirectory());
        store->newDocument(); // a new last used file for the preferences
        editAndAwaitSave ("new");
    }

    juce::String lastUsedFile() const
    {
        const auto preferences = juce::parseXML (preferencesFile());
        return preferences != nullptr ? preferences->getChildByName (DocumentIds::lastusedfile)->getStringAttribute (DocumentIds::fullpathname)
                                      : juce::String();
    }
};

TEST_F (UnrecordedShow, IsToldOnceAndLeavingTheShowForAnotherAsksNothing)
{
    EXPECT_FALSE (store->isSaved());
    ASSERT_EQ (ui->messages.size(), 1u);
    const auto notice = ui->messages.front();
    EXPECT_EQ (notice.title, noticeTitle);
    EXPECT_TRUE (notice.text.startsWith ("I couldn't save " + preferencesFile().getFullPathName() + ": ")) << notice.text;
    EXPECT_GT (notice.text.fromFirstOccurrenceOf (": ", false, false).upToFirstOccurrenceOf (".", false, false).length(), 5)
        << "the system's reason is given: " << notice.text;
    EXPECT_TRUE (notice.text.contains ("Your show is saved in " + scratchFile().getFullPathName()
                                       + ", but without this file the next start would open another show."))
        << notice.text;
    EXPECT_EQ (markerInFile (scratchFile()), "new") << "the show itself is saved";

    // The same cause again: only the unsaved state says it.
    editAndAwaitSave ("again");
    EXPECT_EQ (ui->messages.size(), 1u);

    // New and Load lose no edit: the show is in its file.
    bool proceeded = false;
    store->whenEditsAreSafe ([&proceeded] { proceeded = true; });
    EXPECT_TRUE (proceeded);
    EXPECT_EQ (ui->messages.size(), 1u);
}

TEST_F (UnrecordedShow, QuittingSaysTheShowIsSavedButTheNextStartWouldOpenAnotherAndOffersWhatHelps)
{
    struct Case
    {
        const char* name;
        std::deque<int> answers;
        bool preferencesWritableFirst;
        bool quits;
        int questions;
        bool recorded; // the preferences name the show in the end
    };
    const Case cases[] = {
        { "try again once the preferences can be written", { recordAgain }, true, true, 1, true },
        { "try again while they still cannot, then quit anyway", { recordAgain, quitAnyway }, false, true, 2, false },
        { "quit anyway", { quitAnyway }, false, true, 1, false },
        { "the question closed", { closed }, false, false, 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        store.reset();
        ui->messages.clear();
        ASSERT_TRUE (preferencesFile().deleteRecursively());
        SetUp();
        ui->messages.clear();
        if (c.preferencesWritableFirst)
        {
            ASSERT_TRUE (preferencesFile().deleteRecursively());
        }
        ui->answers = c.answers;
        const auto show = store->getFile(); // a scratch file of its own, as the earlier ones hold shows

        bool quit = false;
        store->whenReadyToQuit ([&quit] { quit = true; });

        EXPECT_EQ (quit, c.quits);
        EXPECT_EQ (countMessages (questionTitle), 0) << "the show is saved";
        EXPECT_EQ (countMessages (noticeTitle), 0) << "the question says it all";
        ASSERT_EQ (countMessages (nextStartTitle), c.questions);
        const auto& question = ui->messages.front();
        EXPECT_TRUE (question.text.startsWith ("I couldn't save " + preferencesFile().getFullPathName() + ": ")) << question.text;
        EXPECT_TRUE (question.text.endsWith (". Your show is saved in " + show.getFullPathName()
                                             + ", but without this file the next start would open another show. Try again, or quit anyway?"))
            << question.text;
        EXPECT_EQ (question.buttons, juce::StringArray ({ "Try again", "Quit anyway" }));
        EXPECT_EQ (markerInFile (show), "new");
        EXPECT_EQ (lastUsedFile() == show.getFullPathName(), c.recorded);
        EXPECT_EQ (store->isSaved(), c.recorded);
    }
}

// Both the show's save and the preferences fail, and the user discards the edits: the show's
// file holds none of them, so the question about the next start says only what is true, and
// nothing writes the edits given up, whatever the answer and whatever happens while the question
// is open, even once the disk takes them: not the system's end, not a save that a change the
// program made by itself (an output setup imported anew) arms, not the end of the program.
TEST_F (UnrecordedShow, QuittingAfterDiscardingEditsWhoseSaveFailedNeitherCallsTheShowSavedNorWritesThem)
{
    enum class Meanwhile
    {
        nothing,
        systemEnd,     // the system ends the program, which asks nobody
        programChange  // the program changes the document by itself and waits for its save
    };

    struct Case
    {
        const char* name;
        Meanwhile meanwhile;     // while the question is open, once the disk has room
        std::deque<int> answers; // then, to the questions about the next start; none: left open
        bool preferencesWritable;
        bool quits;
        int questions;
        bool recorded;
    };
    const Case cases[] = {
        { "try again once the preferences can be written", Meanwhile::nothing, { recordAgain }, true, true, 1, true },
        { "try again while they still cannot, then quit anyway", Meanwhile::nothing, { recordAgain, quitAnyway }, false, true, 2, false },
        { "quit anyway", Meanwhile::nothing, { quitAnyway }, true, true, 1, false },
        { "the question closed", Meanwhile::nothing, { closed }, true, false, 1, false },
        { "the system's end", Meanwhile::systemEnd, {}, true, false, 1, true },
        { "the system's end while the preferences still cannot be written", Meanwhile::systemEnd, {}, false, false, 1, false },
        { "a change of the program's own, then quit anyway", Meanwhile::programChange, { quitAnyway }, true, true, 1, false },
        { "a change of the program's own, the question closed", Meanwhile::programChange, { closed }, true, false, 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        store.reset();
        ASSERT_TRUE (preferencesFile().deleteRecursively());
        SetUp();
        const auto show = store->getFile();
        ASSERT_EQ (markerInFile (show), "new");

        // The show's file is out of reach too: a folder stands in its place.
        ASSERT_TRUE (show.deleteFile() && show.createDirectory());
        editAndAwaitSave ("discarded");
        ui->messages.clear();

        ui->answers = { discard };
        bool quit = false;
        store->whenReadyToQuit ([&quit] { quit = true; });
        ASSERT_EQ (countMessages (questionTitle), 1);
        ASSERT_EQ (countMessages (nextStartTitle), 1);
        EXPECT_TRUE (store->areEditsGivenUp());

        // The disk takes the show again, and the preferences too where the case says so.
        ASSERT_TRUE (show.deleteRecursively());
        const auto kept = projectText ("4.0.3", "new");
        ASSERT_TRUE (show.replaceWithText (kept));
        if (c.preferencesWritable)
        {
            ASSERT_TRUE (preferencesFile().deleteRecursively());
        }

        const auto question = ui->messages.back().onResult;
        if (c.meanwhile == Meanwhile::systemEnd)
        {
            store->saveWithoutAsking();
        }
        else if (c.meanwhile == Meanwhile::programChange)
        {
            const auto states = savedStates.size();
            store->markUnsaved();
            EXPECT_FALSE (pumpMessagesUntil ([&] { return show.loadFileAsString() != kept || savedStates.size() > states + 1; }, 2000))
                << "a save was tried";
        }
        ui->answers = c.answers;
        if (! ui->answers.empty())
        {
            const auto firstAnswer = ui->answers.front();
            ui->answers.pop_front();
            question (firstAnswer);
        }

        EXPECT_EQ (quit, c.quits);
        ASSERT_EQ (countMessages (nextStartTitle), c.questions);
        for (const auto& message : ui->messages)
        {
            if (message.title != nextStartTitle)
                continue;
            EXPECT_TRUE (message.text.startsWith ("I couldn't save " + preferencesFile().getFullPathName() + ": ")) << message.text;
            EXPECT_TRUE (message.text.endsWith (". Without this file the next start would open another show instead of "
                                                + show.getFullPathName() + ". Try again, or quit anyway?"))
                << message.text;
            EXPECT_FALSE (message.text.contains ("saved in")) << message.text;
            EXPECT_EQ (message.buttons, juce::StringArray ({ "Try again", "Quit anyway" }));
        }
        EXPECT_EQ (countMessages (questionTitle), 1) << "the discarded edits were asked about again";
        EXPECT_EQ (lastUsedFile() == show.getFullPathName(), c.recorded);
        EXPECT_FALSE (store->isSaved());
        EXPECT_TRUE (store->areEditsGivenUp());

        store.reset(); // as the program ends
        EXPECT_EQ (show.loadFileAsString(), kept) << "the discarded edits were written";
    }
}

// A user who stays after discarding the edits goes on from the show on the screen: their next
// edit is saved, and the discarded ones with it, as they are still there to see.
TEST_F (UnrecordedShow, AnEditAfterTheUserStayedSavesTheShowAsItStandsAgain)
{
    const auto show = store->getFile();
    ASSERT_TRUE (show.deleteFile() && show.createDirectory());
    editAndAwaitSave ("discarded");
    ui->answers = { discard, closed };
    store->whenReadyToQuit ([] { FAIL() << "the program quit"; });
    ASSERT_TRUE (store->areEditsGivenUp());

    ASSERT_TRUE (show.deleteRecursively());
    store->resumeSaving(); // the user's edit, as the data manager tells it
    editAndAwaitSave ("edited again");
    EXPECT_FALSE (store->areEditsGivenUp());
    EXPECT_EQ (markerInFile (show), "edited again");
}

TEST_F (FailedSave, AnswersArrivingAfterTheStoreIsGoneDoNothing)
{
    failASave();
    ui->messages.clear();
    bool proceeded = false;
    store->whenEditsAreSafe ([&proceeded] { proceeded = true; });
    ASSERT_EQ (countMessages (questionTitle), 1);

    const auto answer = ui->messages.back().onResult;
    store.reset();
    answer (discard);
    EXPECT_FALSE (proceeded);
}

//==============================================================================
/** The data manager, whose exchange files are written beside the project, with a project in a
    folder that can be taken away. */
class FailedSaveBesideExchangeFiles : public StoreFixture
{
protected:
    void SetUp() override
    {
        rememberLastFile (writeFile (project(), projectText ("4.0.3", "before")));
        data.emplace (nullptr);
        data->setUiBehaviour (ui);
    }

    juce::File projectFolder() const { return home.getHome().getChildFile ("shows"); }
    juce::File project() const { return projectFolder().getChildFile ("show.xml"); }
    juce::File sequencesFile() const { return preferencesFolder().getChildFile ("sequences.dat"); }

    /** An edit of the sequences as the model makes one, its exchange file written. */
    void editSequences()
    {
        data->getSequence (0).setProperty (DocumentIds::name, "Edit " + juce::String (++edits), nullptr);
        data->writeSequencesFile();
        data->documentChanged();
        data->waitForExchangeFiles();
    }

    /** The messages whose text begins with "I couldn't save " and this file's path. */
    std::vector<RecordingUi::Message> noticesAbout (const juce::File& file) const
    {
        std::vector<RecordingUi::Message> found;
        for (const auto& message : ui->messages)
            if (message.text.startsWith ("I couldn't save " + file.getFullPathName() + ": "))
                found.push_back (message);
        return found;
    }

    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
    std::optional<DataManager> data;
    int edits = 0;
};

TEST_F (FailedSaveBesideExchangeFiles, SaysThePluginsMayShowTheEditsOnlyWhenTheExchangeFilesLanded)
{
    for (const bool sequencesWritable : { true, false })
    {
        SCOPED_TRACE (sequencesWritable ? "the exchange files landed" : "\"sequences.dat\" cannot be written");
        data.reset();
        ui->messages.clear();
        ASSERT_TRUE (sequencesFile().deleteRecursively());
        SetUp();
        if (! sequencesWritable)
        {
            ASSERT_TRUE (sequencesFile().createDirectory());
        }
        ASSERT_TRUE (projectFolder().deleteRecursively());

        editSequences();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! noticesAbout (project()).empty(); }, 3000));
        EXPECT_EQ (noticesAbout (project()).front().text.contains ("plugins may already show your latest edits"), sequencesWritable)
            << noticesAbout (project()).front().text;
    }
}

TEST_F (FailedSaveBesideExchangeFiles, AnExchangeFileThatKeepsFailingIsToldOncePerReason)
{
    ASSERT_TRUE (sequencesFile().createDirectory());

    // Every edit tries the file anew; the retries between them would get there as well, slower.
    for (int edit = 0; edit < ExchangeFileWriter::failedTriesBeforeTelling; ++edit)
        editSequences();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! noticesAbout (sequencesFile()).empty(); }, 3000));

    const auto notice = noticesAbout (sequencesFile()).front();
    EXPECT_EQ (notice.title, noticeTitle);
    EXPECT_EQ (notice.buttons, juce::StringArray ("OK"));
    EXPECT_GT (notice.text.fromFirstOccurrenceOf (": ", false, false).upToFirstOccurrenceOf (".", false, false).length(), 5)
        << "the system's reason is given: " << notice.text;
    EXPECT_TRUE (notice.text.contains ("plugins don't show your latest edits")) << notice.text;

    for (int edit = 0; edit < ExchangeFileWriter::failedTriesBeforeTelling; ++edit)
        editSequences();
    pumpMessagesFor (100);
    EXPECT_EQ (noticesAbout (sequencesFile()).size(), 1u);
}
