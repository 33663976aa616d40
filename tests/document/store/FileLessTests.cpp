/*
 * Tests of the document store, driven through TestStore with a RecordingUi or a test's own
 * UiBehaviour standing in for dialogs and file choosers. The version gate is checked against fixed
 * strings; the deferred save through timing, the onSavedStateChanged callback and the whileSaving
 * hook, which lets a test act while a save is under way. The start-up cases write a last used file
 * and a scratch file, open a store, and check which file it opened, what it told the user and what
 * stayed on disk. The command cases cover Load, Save As and New: which file the store ends on,
 * what the preferences name as the last used file, and that a pending save always lands in the
 * file being left.
 */
#include "store/ProgramVersion.h"
#include "StoreTestSupport.h"
#include "keys/DocumentIds.h"

using namespace vantor;

//==============================================================================
struct VersionCase
{
    const char* name;
    const char* version;
    // Whether isVersionSupported is expected to accept the version string.
    bool supported;
};

// Parameterised over VersionCase; each case builds its own TestStore, so the fixture holds no
// state of its own.
class VersionGate : public StoreFixture, public ::testing::WithParamInterface<VersionCase>
{
};

// From the cases: parts are compared as numbers, so "3.10" passes as minor 10 over 9, and a
// missing patch counts as 0. Text after a part's digits is ignored, and so is a fourth part. A
// leading letter, an empty string or a negative part is refused.
TEST_P (VersionGate, AgainstTheMinimum390)
{
    TestStore store;
    EXPECT_EQ (store.isVersionSupported (GetParam().version), GetParam().supported) << GetParam().version;
}

// The lambda turns each case's name into the test's name. In "3.8.12" the minor 8 is below 9, so
// the large patch never counts; in "3..9" the empty minor reads as 0, and 3.0.9 falls below 3.9.0.
INSTANTIATE_TEST_SUITE_P (Store, VersionGate, ::testing::Values (
    VersionCase { "Minimum", "3.9.0", true },
    VersionCase { "NewerPatch", "3.9.1", true },
    VersionCase { "MinorTenIsNumeric", "3.10", true },
    VersionCase { "MissingPatchIsZero", "3.9", true },
    VersionCase { "FourthPartIgnored", "3.9.0.7", true },
    VersionCase { "MajorOnly", "4", true },
    VersionCase { "LeadingBlanks", "  3.9.0", true },
    VersionCase { "TrailingTextInAPart", "3.9.0beta", true },
    VersionCase { "OlderMinorWithBigPatch", "3.8.12", false },
    VersionCase { "OlderMajor", "2.99.99", false },
    VersionCase { "StartsWithALetter", "v3.9.0", false },
    VersionCase { "MissingVersionDefault", "1.0.0", false },
    VersionCase { "Empty", "", false },
    VersionCase { "NegativePatch", "3.9.-1", false },
    VersionCase { "EmptyMinorIsZero", "3..9", false }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
using DeferredSave = StoreFixture;

// The save comes one second after the first change, not the last. Changes at 0 and 700 ms give a
// save near 1000 ms, about 300 ms after the second change. A timer restarted by that change would
// put the save near 1700 ms instead.
TEST_F (DeferredSave, OneSaveOneSecondAfterTheFirstChangeCarriesLaterChanges)
{
    TestStore store;
    ASSERT_TRUE (waitForSave (store)); // the start-up fallback's own save

    std::vector<juce::uint32> saveTimes;
    // Only successful saves are recorded, so the false that markUnsaved reports does not count as
    // a save.
    store.onSavedStateChanged = [&saveTimes] (bool ok)
    {
        if (ok)
            saveTimes.push_back (juce::Time::getMillisecondCounter());
    };

    const auto firstChange = juce::Time::getMillisecondCounter();
    store.getOrCreateChild ("marker").setProperty (DocumentIds::name, "first", nullptr);
    store.markUnsaved();
    EXPECT_FALSE (store.isSaved());

    // 700 ms is less than the one-second delay, so no save may have happened yet.
    pumpMessagesFor (700);
    ASSERT_TRUE (saveTimes.empty()) << "saved before the second change";
    const auto secondChange = juce::Time::getMillisecondCounter();
    store.getOrCreateChild ("marker").setProperty (DocumentIds::name, "second", nullptr);
    store.markUnsaved();

    ASSERT_TRUE (waitForSave (store));
    ASSERT_EQ (saveTimes.size(), 1u);
    // Both times come from the wrapping unsigned millisecond counter; subtracting as unsigned
    // before the cast gives the right difference even across a wrap.
    const auto delay = static_cast<int> (saveTimes.front() - firstChange);
    // JUCE's timer thread wakes at least every 100 ms and counts the time since its last wake-up
    // against a timer started in between, so a one-second timer may fire up to 100 ms early.
    EXPECT_GE (delay, 895);
    // Had the second change restarted the timer, the save could not come before this point;
    // measuring from the change itself keeps a busy machine from failing the test.
    EXPECT_LT (static_cast<int> (saveTimes.front() - secondChange), 895) << "the second change moved the save";
    EXPECT_EQ (markerInFile (store.getFile()), "second");

    // Waits past the point where a timer restarted by the second change would fire, to show that
    // one save carried both changes.
    pumpMessagesFor (300);
    EXPECT_EQ (saveTimes.size(), 1u) << "a second save without a change";

    // Once a save has landed, a new change starts a new one-second cycle of its own.
    store.getOrCreateChild ("marker").setProperty (DocumentIds::name, "third", nullptr);
    store.markUnsaved();
    ASSERT_TRUE (waitForSave (store));
    EXPECT_EQ (saveTimes.size(), 2u);
    EXPECT_EQ (markerInFile (store.getFile()), "third");
}

// The store is destroyed well inside the one-second delay, so only its destruction can have
// written the edit.
TEST_F (DeferredSave, APendingSaveIsWrittenWhenTheStoreCloses)
{
    const auto project = writeFile (appFolder().getChildFile ("show.xml"), projectText ("4.0.0", "before"));
    rememberLastFile (project);
    {
        TestStore store;
        ASSERT_TRUE (store.isSaved());
        store.getOrCreateChild ("marker").setProperty (DocumentIds::name, "after", nullptr);
        store.markUnsaved();
    }
    EXPECT_EQ (markerInFile (project), "after");
}

// markUnsaved reports false at once, and the failed attempt a second later reports false again:
// hence two results, both false. The marker never changed, so the later successful save still
// writes "kept".
TEST_F (DeferredSave, AFailedSaveReportsFalseAndTheNextChangeTriesAgain)
{
    const auto project = writeFile (appFolder().getChildFile ("show.xml"), projectText ("4.0.0", "kept"));
    rememberLastFile (project);
    TestStore store;
    std::vector<bool> results;
    store.onSavedStateChanged = [&results] (bool ok) { results.push_back (ok); };

    ASSERT_TRUE (project.deleteFile());
    // The project path now names a directory, so writing the file fails until the directory is
    // removed.
    ASSERT_TRUE (project.createDirectory()); // a folder where the file was: the write fails
    store.markUnsaved();
    ASSERT_TRUE (pumpMessagesUntil ([&results] { return results.size() >= 2; }, 3000));
    EXPECT_EQ (results, (std::vector<bool> { false, false }));
    EXPECT_FALSE (store.isSaved());

    ASSERT_TRUE (project.deleteRecursively());
    store.markUnsaved();
    ASSERT_TRUE (waitForSave (store));
    EXPECT_EQ (markerInFile (project), "kept");
}

// The hook edits the document only on the first save it sees. The three falses are the first
// markUnsaved, the markUnsaved made inside the save, and that save's own outcome, which cannot
// count as saved because an edit arrived while it ran. The second save then writes "second".
TEST_F (DeferredSave, AnEditWhileTheSaveIsWrittenStaysUnsavedAndIsWrittenNext)
{
    TestStore store;
    ASSERT_TRUE (waitForSave (store)); // the start-up fallback's own save
    std::vector<bool> results;
    store.onSavedStateChanged = [&results] (bool ok) { results.push_back (ok); };
    int savesStarted = 0;
    store.whileSaving = [&store, &savesStarted]
    {
        if (++savesStarted > 1)
            return;
        store.getOrCreateChild ("marker").setProperty (DocumentIds::name, "second", nullptr);
        store.markUnsaved();
    };

    store.getOrCreateChild ("marker").setProperty (DocumentIds::name, "first", nullptr);
    store.markUnsaved();
    ASSERT_TRUE (pumpMessagesUntil ([&results] { return results.size() >= 3; }, 3000));
    EXPECT_EQ (results, (std::vector<bool> { false, false, false })) << "the first save holds only the first edit";
    EXPECT_FALSE (store.isSaved());

    ASSERT_TRUE (waitForSave (store));
    EXPECT_EQ (results.back(), true);
    EXPECT_EQ (savesStarted, 2);
    EXPECT_EQ (markerInFile (store.getFile()), "second");
}

// One case of leaving while a save is being written.
struct LeaveWhileSavingCase
{
    const char* name;
    // Whether the hook makes another edit before asking to leave.
    bool editMeanwhile;
    // The marker the file must hold when the leave callback runs.
    const char* expectedMarker;
};

class LeaveWhileSaving : public StoreFixture, public ::testing::WithParamInterface<LeaveWhileSavingCase>
{
};

// whenEditsAreSafe is called from inside a running save. Its callback must find the file holding
// the newest edit and the store saved. Without a later edit, the running save's "first" is enough;
// with one, "second" must be written before the callback runs.
TEST_P (LeaveWhileSaving, WaitsForTheRunningSaveAndWritesWhatIsNewer)
{
    TestStore store;
    ASSERT_TRUE (waitForSave (store)); // the start-up fallback's own save
    std::optional<juce::String> markerWhenLeaving;
    store.whileSaving = [this, &store, &markerWhenLeaving]
    {
        if (GetParam().editMeanwhile)
        {
            store.getOrCreateChild ("marker").setProperty (DocumentIds::name, "second", nullptr);
            store.markUnsaved();
        }
        store.whenEditsAreSafe ([this, &store, &markerWhenLeaving]
        {
            markerWhenLeaving = markerInFile (store.getFile());
            EXPECT_TRUE (store.isSaved());
        });
    };

    store.getOrCreateChild ("marker").setProperty (DocumentIds::name, "first", nullptr);
    store.markUnsaved();
    ASSERT_TRUE (pumpMessagesUntil ([&markerWhenLeaving] { return markerWhenLeaving.has_value(); }, 3000));
    EXPECT_EQ (*markerWhenLeaving, GetParam().expectedMarker);

    // Cleared so that any later save does not call whenEditsAreSafe again.
    store.whileSaving = nullptr;
    // Waits past the one-second delay: the running save's outcome was already taken in by the
    // leave, and applying it a second time must not turn the store unsaved.
    pumpMessagesFor (1200);
    EXPECT_TRUE (store.isSaved()) << "the outcome taken in while leaving is not applied twice";
    EXPECT_EQ (markerInFile (store.getFile()), GetParam().expectedMarker);
}

INSTANTIATE_TEST_SUITE_P (Store, LeaveWhileSaving, ::testing::Values (
    LeaveWhileSavingCase { "NothingNewer", false, "first" },
    LeaveWhileSavingCase { "AnEditMeanwhile", true, "second" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
/** A document large enough that copying it for a deferred save takes several timer ticks. */
class CopyingSave : public StoreFixture
{
protected:
    // The 100 filler nodes make the document large enough for the copy to span several ticks. The
    // edit at the end starts the deferred save that each test then interrupts.
    void SetUp() override
    {
        project = writeFile (appFolder().getChildFile ("show.xml"), projectText ("4.0.0", "before"));
        rememberLastFile (project);
        store.emplace();
        store->countCopySteps();
        // Counts how often a save reaches writing, so a test can tell whether a copy was written.
        store->whileSaving = [this] { ++savesStarted; };
        auto filler = store->getOrCreateChild ("filler");
        for (int i = 0; i < 100; ++i)
            filler.appendChild (juce::ValueTree ("node", { { DocumentIds::name, i } }), nullptr);
        editMarker ("first");
    }

    void TearDown() override { store.reset(); }

    // With counted false, the property changes without markUnsaved; the ChangeWhileCopying case
    // for that still expects the change to reach the file.
    void editMarker (const juce::String& name, bool counted = true)
    {
        store->getOrCreateChild ("marker").setProperty (DocumentIds::name, name, nullptr);
        if (counted)
            store->markUnsaved();
    }

    /** Runs the message loop until a timer tick has left the copy incomplete. */
    bool waitForCopying()
    {
        // copyingTicks above zero means a tick has run while the copy was still incomplete.
        return pumpMessagesUntil ([this] { return store->copyingTicks > 0; }, 3000);
    }

    juce::File project;
    // Optional, so that tests can destroy the store at a chosen point and TearDown can destroy it
    // before the fixture's folders go.
    std::optional<TestStore> store;
    int savesStarted = 0;
};

struct ChangeWhileCopyingCase
{
    const char* name;
    // True when the change is followed by markUnsaved, false when only the tree changes.
    bool counted; // whether the change is reported as an edit
};

class ChangeWhileCopying : public CopyingSave, public ::testing::WithParamInterface<ChangeWhileCopyingCase>
{
};

// A change made while the copy is in progress must not let the stale copy be written: exactly one
// write follows, and it holds "second". More than two copying ticks shows the copy went on past
// the change rather than being written at once.
TEST_P (ChangeWhileCopying, IsInTheOneWriteThatFollows)
{
    ASSERT_TRUE (waitForCopying());
    EXPECT_EQ (savesStarted, 0);
    editMarker ("second", GetParam().counted);

    ASSERT_TRUE (waitForSave (*store));
    EXPECT_EQ (markerInFile (project), "second");
    EXPECT_EQ (savesStarted, 1) << "a copy from before the change was written";
    EXPECT_GT (store->copyingTicks, 2);
}

INSTANTIATE_TEST_SUITE_P (Store, ChangeWhileCopying, ::testing::Values (
    ChangeWhileCopyingCase { "ReportedEdit", true },
    ChangeWhileCopyingCase { "UnreportedChange", false }),
    [] (const auto& info) { return std::string (info.param.name); });

struct LeaveWhileCopyingCase
{
    const char* name;
    // Gets the optional itself, so that one case can destroy the store.
    std::function<void (std::optional<TestStore>& store)> leave;
};

class LeaveWhileCopying : public CopyingSave, public ::testing::WithParamInterface<LeaveWhileCopyingCase>
{
};

// Each way of leaving writes the document as it now stands, "second", and at no point writes the
// partial copy. savesStarted stays 0 even after 300 ms more of the message loop, so the copy given
// up never resumes.
TEST_P (LeaveWhileCopying, WritesTheCurrentDocumentAndNeverTheCopy)
{
    ASSERT_TRUE (waitForCopying());
    editMarker ("second");
    GetParam().leave (store);
    EXPECT_EQ (markerInFile (project), "second");

    if (store.has_value())
    {
        // After New the store is on another file, which need not be saved yet; otherwise the leave
        // must have left it saved.
        EXPECT_TRUE (store->isSaved() || store->getFile() != project);
        pumpMessagesFor (300);
    }
    EXPECT_EQ (savesStarted, 0) << "the copy given up was written";
    EXPECT_EQ (markerInFile (project), "second");
}

INSTANTIATE_TEST_SUITE_P (Store, LeaveWhileCopying, ::testing::Values (
    LeaveWhileCopyingCase { "EditsMadeSafe", [] (auto& store) { store->whenEditsAreSafe ([] {}); } },
    LeaveWhileCopyingCase { "NewDocument", [] (auto& store) { store->newDocument(); } },
    LeaveWhileCopyingCase { "StoreDestroyed", [] (auto& store) { store.reset(); } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct StartUpCase
{
    const char* name;
    // The text written to the last used file before the store starts.
    std::optional<const char*> lastFileText; // nullopt: the last file does not exist
    const char* reasonTold;                  // part of the reason the user is told; nullptr: nothing told
};

class StartUpFallback : public StoreFixture, public ::testing::WithParamInterface<StartUpCase>
{
};

// The start of a real project, cut off in the middle of an attribute as a full disk cuts it.
const char* const cutShortProject = R"(<?xml version="1.0" encoding="UTF-8"?><Vantor version="4.0.3"><sequences><sequence name="Sequence 1" uid="12"><steps last="15"><step index="0"><slice uniqueId="1)";

// When the last used file is missing or unreadable, the store opens the scratch file with its
// content, stamps the program version on it in memory, and treats it as unsaved. The last used
// file is left as it was, and the preferences then name the scratch file.
TEST_P (StartUpFallback, OpensTheScratchDocumentWithItsContentAndKeepsBothFiles)
{
    const auto lastFile = appFolder().getChildFile ("last.xml");
    if (GetParam().lastFileText)
        writeFile (lastFile, *GetParam().lastFileText);
    rememberLastFile (lastFile);
    writeFile (scratchFile(), projectText ("4.0.3", "scratch"));
    auto ui = std::make_shared<RecordingUi>();

    {
        TestStore store;
        EXPECT_EQ (store.getFile(), scratchFile());
        EXPECT_EQ (markerOf (store.getDocument()), "scratch");
        EXPECT_EQ (store.getDocument()[DocumentIds::version].toString(), juce::String (programVersion));
        EXPECT_FALSE (store.isSaved()) << "saved at the next save, as without a last file";

        store.setUiBehaviour (ui);
        // Called twice to show that the unreadable file is told at most once.
        store.tellUnreadableStartFile();
        store.tellUnreadableStartFile();
        // The save runs inside the block, before the store goes, so the preferences and scratch
        // file checked below are written.
        ASSERT_TRUE (waitForSave (store));
    }

    if (GetParam().reasonTold != nullptr)
    {
        ASSERT_EQ (ui->messages.size(), 1u);
        const auto text = ui->messages.front().text;
        EXPECT_TRUE (text.startsWith ("I couldn't read " + lastFile.getFullPathName() + ": ")) << text;
        EXPECT_TRUE (text.contains (GetParam().reasonTold)) << text;
        EXPECT_TRUE (text.contains ("opened " + scratchFile().getFullPathName())) << text;
    }
    else
    {
        // gtest streams the text only when the expectation fails, that is, when a message exists.
        EXPECT_TRUE (ui->messages.empty()) << ui->messages.front().text;
    }

    EXPECT_EQ (markerInFile (scratchFile()), "scratch");
    if (GetParam().lastFileText)
        EXPECT_EQ (lastFile.loadFileAsString(), juce::String (*GetParam().lastFileText));
    else
        EXPECT_FALSE (lastFile.exists());

    const auto preferences = juce::parseXML (preferencesFile());
    ASSERT_NE (preferences, nullptr);
    EXPECT_EQ (preferences->getChildByName (DocumentIds::lastusedfile)->getStringAttribute (DocumentIds::fullpathname),
               scratchFile().getFullPathName());
}

// A missing or empty last file is told nothing. A document type declaration is refused as invalid
// XML, whatever its entities expand to.
INSTANTIATE_TEST_SUITE_P (Store, StartUpFallback, ::testing::Values (
    StartUpCase { "Missing", std::nullopt, nullptr },
    StartUpCase { "Unreadable", "this is not XML", "it isn't valid XML" },
    StartUpCase { "CutShort", cutShortProject, "cut short" },
    StartUpCase { "Empty", "", nullptr },
    StartUpCase { "TooOld", R"(<?xml version="1.0"?><Vantor version="3.8.12"><marker name="old"/></Vantor>)",
                  "made by version 3.8.12, which is older" },
    StartUpCase { "WithoutVersion", R"(<Vantor><marker name="old"/></Vantor>)", "doesn't say which version made it" },
    StartUpCase { "WrongRoot", R"(<Project version="4.0.3"><marker name="other"/></Project>)", "isn't a Vantor document" },
    StartUpCase { "RootInOtherCase", R"(<vantor version="4.0.3"><marker name="other"/></vantor>)", "isn't a Vantor document" },
    StartUpCase { "DocumentTypeDeclaration",
                  R"(<!DOCTYPE Vantor [<!ENTITY a "x"><!ENTITY b "&a;&a;">]><Vantor version="4.0.3" n="&b;"/>)",
                  "it isn't valid XML" }),
    [] (const auto& info) { return std::string (info.param.name); });

// A fresh start's show as its project holds it, with more parts after its views and the first
// step's node in its sequence when given.
juce::String freshShowWith (const juce::String& more, const juce::String& firstStep = {})
{
    // For example, freshShowWith ("<data a=\"1\"/>") puts the data element after the views, just
    // before the closing root tag, and a given firstStep goes inside the first sequence's steps
    // element.
    return juce::String (R"(<?xml version="1.0" encoding="UTF-8"?><Vantor version="4.0.3">)"
                         R"(<screens assFile="/setup.xml" x="1920" y="1080"><screen uniqueId="1"><slice uniqueId="11"/></screen></screens>)"
                         R"(<sequences><sequence name="Sequence 1" uid="7"><steps last="15">)")
         + firstStep + R"(</steps></sequence></sequences><appState activeSequence="0" activeStep="0"/>)"
         + R"(<views><view id="3" name="All"><screens><item id="1"/></screens><slices><item id="11"/></slices><folded/></view></views>)"
         + more + "</Vantor>";
}

using StartUp = StoreFixture;

// The version is stamped in memory only, so a file opened from 3.9.0 stays byte for byte as
// written.
TEST_F (StartUp, OpensTheLastUsedFileAsSavedAndStampsTheVersionInMemoryOnly)
{
    const auto text = projectText ("3.9.0", "last");
    const auto project = writeFile (appFolder().getChildFile ("show.xml"), text);
    rememberLastFile (project);

    TestStore store;
    EXPECT_EQ (store.getFile(), project);
    EXPECT_TRUE (store.isSaved());
    EXPECT_EQ (markerOf (store.getDocument()), "last");
    EXPECT_EQ (store.getDocument()[DocumentIds::version].toString(), juce::String (programVersion));
    EXPECT_EQ (project.loadFileAsString(), text);
}

// Without preferences the store creates them and the scratch file, and starts from an empty Vantor
// root. After the first save the file carries the program version.
TEST_F (StartUp, WithoutPreferencesCreatesThemAndAnEmptyUnsavedScratchDocument)
{
    TestStore store;
    EXPECT_TRUE (preferencesFile().existsAsFile());
    EXPECT_TRUE (scratchFile().existsAsFile());
    EXPECT_EQ (store.getFile(), scratchFile());
    EXPECT_FALSE (store.isSaved());
    EXPECT_EQ (store.getDocument().getType().toString(), "Vantor");
    EXPECT_EQ (store.getDocument().getNumChildren(), 0);

    ASSERT_TRUE (waitForSave (store));
    const auto saved = juce::parseXML (scratchFile());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getTagName(), "Vantor");
    EXPECT_EQ (saved->getStringAttribute (DocumentIds::version), juce::String (programVersion));
}

// When the scratch file is itself the unreadable start file, the store moves to "NewVantorDocument
// 2.xml" and never writes over the scratch file, not at start-up and not after New.
TEST_F (StartUp, AScratchDocumentThatCannotBeReadIsNeverSavedOver)
{
    // The last used file is the scratch document itself, cut short.
    writeFile (scratchFile(), cutShortProject);
    rememberLastFile (scratchFile());
    const auto standIn = appFolder().getChildFile ("NewVantorDocument 2.xml");
    auto ui = std::make_shared<RecordingUi>();

    {
        TestStore store;
        store.setUiBehaviour (ui);
        EXPECT_EQ (store.getFile(), standIn);
        EXPECT_EQ (store.getDocument().getNumChildren(), 0);
        store.tellUnreadableStartFile();
        ASSERT_EQ (ui->messages.size(), 1u);
        EXPECT_TRUE (ui->messages.front().text.startsWith ("I couldn't read " + scratchFile().getFullPathName() + ": "));
        ASSERT_TRUE (waitForSave (store));

        // New keeps away from it as well, and takes the stand-in, which holds no show.
        store.markUnsaved();
        store.newDocument();
        EXPECT_EQ (store.getFile(), standIn);
        store.markUnsaved();
        ASSERT_TRUE (waitForSave (store));
    }
    EXPECT_EQ (scratchFile().loadFileAsString(), juce::String (cutShortProject));
    EXPECT_NE (juce::parseXML (standIn), nullptr);

    // The next start opens the stand-in, which it can read, and has nothing to tell.
    TestStore next;
    next.setUiBehaviour (ui);
    next.tellUnreadableStartFile();
    EXPECT_EQ (next.getFile(), standIn);
    EXPECT_FALSE (next.getUnreadableStartFile().has_value());
    EXPECT_EQ (ui->messages.size(), 1u);
}

// Starting from an unreadable file holds the exchange files and records the hold in the
// preferences under that file's path. The hold lasts across a start that reads its file well,
// until stopHoldingExchangeFiles removes it while keeping the last used file.
TEST_F (StartUp, AHoldOfTheExchangeFilesIsRememberedUntilItIsStopped)
{
    const auto lastFile = writeFile (appFolder().getChildFile ("last.xml"), cutShortProject);
    rememberLastFile (lastFile);
    const auto remembered = [this]
    {
        const auto preferences = juce::parseXML (preferencesFile());
        const auto* element = preferences != nullptr ? preferences->getChildByName (DocumentIds::heldexchangefiles) : nullptr;
        // "(no file)" flags an element without a path; an empty string means no hold element at
        // all.
        return element != nullptr ? element->getStringAttribute (DocumentIds::fullpathname, "(no file)") : juce::String();
    };

    {
        TestStore store;
        EXPECT_TRUE (store.areExchangeFilesHeld());
        EXPECT_EQ (remembered(), lastFile.getFullPathName()) << "the hold is remembered where it begins";
        ASSERT_TRUE (waitForSave (store));
    }

    // The next start opens the stand-in, which it reads, and still holds the files.
    {
        TestStore store;
        EXPECT_FALSE (store.getUnreadableStartFile().has_value());
        EXPECT_TRUE (store.areExchangeFilesHeld());
        EXPECT_EQ (remembered(), lastFile.getFullPathName());

        store.stopHoldingExchangeFiles();
        EXPECT_FALSE (store.areExchangeFilesHeld());
        EXPECT_EQ (remembered(), "");
        EXPECT_EQ (juce::parseXML (preferencesFile())->getChildByName (DocumentIds::lastusedfile)->getStringAttribute (DocumentIds::fullpathname),
                   scratchFile().getFullPathName()) << "the other preferences went with the hold";
    }

    TestStore store;
    EXPECT_FALSE (store.areExchangeFilesHeld());
    EXPECT_EQ (remembered(), "");
}

//==============================================================================
class DocumentCommands : public StoreFixture
{
protected:
    // Every command test starts on a saved "current" project that the preferences name as the last
    // used file.
    void SetUp() override
    {
        project = writeFile (appFolder().getChildFile ("show.xml"), projectText ("4.0.0", "current"));
        rememberLastFile (project);
        store.emplace();
        store->setUiBehaviour (ui);
    }

    void TearDown() override { store.reset(); }

    void editMarker (const juce::String& name)
    {
        store->getOrCreateChild ("marker").setProperty (DocumentIds::name, name, nullptr);
        store->markUnsaved();
    }

    juce::File project;
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
    std::optional<TestStore> store;
    int completions = 0;
    // Counts completion callbacks, which each command runs only when it went through.
    std::function<void()> countCompletion = [this] { ++completions; };
};

// Load's chooser starts in the current file's folder and filters on *.xml. The loaded document
// keeps its file's version in memory, here 3.9.0. The preferences then name the loaded file.
TEST_F (DocumentCommands, LoadAsksForAnXmlFileBesideTheCurrentOneAndOpensIt)
{
    const auto other = writeFile (appFolder().getChildFile ("other").getChildFile ("b.xml"), projectText ("3.9.0", "other"));
    ui->answer = other;
    store->load (countCompletion);

    ASSERT_EQ (ui->choosers.size(), 1u);
    EXPECT_EQ (ui->choosers[0].title, "Load Vantor document...");
    EXPECT_EQ (ui->choosers[0].start, project.getParentDirectory());
    EXPECT_EQ (ui->choosers[0].pattern, "*.xml");

    EXPECT_EQ (completions, 1);
    EXPECT_EQ (store->getFile(), other);
    EXPECT_EQ (markerOf (store->getDocument()), "other");
    EXPECT_EQ (store->getDocument()[DocumentIds::version].toString(), "3.9.0");
    EXPECT_EQ (juce::parseXML (preferencesFile())->getChildByName (DocumentIds::lastusedfile)->getStringAttribute (DocumentIds::fullpathname),
               other.getFullPathName());
    EXPECT_TRUE (ui->messages.empty());
}

// The pending edit goes into the project being left, and the old deferred save does not later
// write over the new file.
TEST_F (DocumentCommands, LoadWritesAPendingSaveIntoTheFileItLeaves)
{
    editMarker ("edited");
    ui->answer = writeFile (appFolder().getChildFile ("b.xml"), projectText ("4.0.3", "other"));
    store->load (countCompletion);

    EXPECT_EQ (markerInFile (project), "edited");
    EXPECT_EQ (markerOf (store->getDocument()), "other");
    // Waits past the one-second delay of the edit made before Load.
    pumpMessagesFor (1100);
    EXPECT_EQ (markerInFile (ui->answer), "other") << "the loaded file was rewritten by the old save";
}

struct LoadErrorCase
{
    const char* name;
    const char* text;
    const char* title;
    const char* message;
};

class LoadError : public DocumentCommands, public ::testing::WithParamInterface<LoadErrorCase>
{
};

// A file Load cannot use shows one dialog and changes nothing: not the document, not the file, not
// the saved state, and not the pending save, which is not written early. The bad file itself stays
// untouched.
TEST_P (LoadError, ShowsItsDialogAndChangesNothing)
{
    editMarker ("edited");
    ui->answer = writeFile (appFolder().getChildFile ("bad.xml"), GetParam().text);
    const auto documentBefore = store->getDocument();
    store->load (countCompletion);

    ASSERT_EQ (ui->messages.size(), 1u);
    EXPECT_EQ (ui->messages[0].title, GetParam().title);
    EXPECT_EQ (ui->messages[0].text, GetParam().message);
    EXPECT_EQ (ui->messages[0].buttons, juce::StringArray ("Ok"));
    EXPECT_EQ (completions, 0);
    EXPECT_EQ (store->getDocument(), documentBefore);
    EXPECT_EQ (store->getFile(), project);
    EXPECT_FALSE (store->isSaved());
    EXPECT_EQ (markerInFile (project), "current") << "a failed load wrote the pending save early";
    EXPECT_EQ (ui->answer.loadFileAsString(), GetParam().text);
}

constexpr auto loadErrorMessage = "I couldn't read that file. Are you sure it's a valid Vantor document?";
constexpr auto olderVersionMessage = "This file can't be loaded, because it was created using an older version and this version cannot read it.";

// Non-XML, empty and wrong-root files share the load error; too old a version and a missing
// version share the older-version error.
INSTANTIATE_TEST_SUITE_P (Store, LoadError, ::testing::Values (
    LoadErrorCase { "NotXml", "Vantor document", "Oh no! Load error...", loadErrorMessage },
    LoadErrorCase { "Empty", "", "Oh no! Load error...", loadErrorMessage },
    LoadErrorCase { "OtherRoot", "<Show version=\"4.0.3\"/>", "Oh no! Load error...", loadErrorMessage },
    LoadErrorCase { "TooOld", "<Vantor version=\"3.8.9\"/>", "Whoops! Older version eror...", olderVersionMessage },
    LoadErrorCase { "NoVersion", "<Vantor/>", "Whoops! Older version eror...", olderVersionMessage }),
    [] (const auto& info) { return std::string (info.param.name); });

// The RecordingUi is given no answer, so both choosers finish without a file; neither command
// completes or shows a message.
TEST_F (DocumentCommands, CancelledChoosersChangeNothing)
{
    editMarker ("edited");
    const auto documentBefore = store->getDocument();
    store->load (countCompletion);
    store->saveAs (countCompletion);

    EXPECT_EQ (ui->choosers.size(), 2u);
    EXPECT_EQ (completions, 0);
    EXPECT_EQ (store->getDocument(), documentBefore);
    EXPECT_EQ (store->getFile(), project);
    EXPECT_EQ (markerInFile (project), "current");
    EXPECT_TRUE (ui->messages.empty());
}

// Save As writes the pending edit into the file being left, creates the target empty at once and
// moves the store to it, unsaved. The next deferred save fills the target and records it in the
// preferences. The chooser is of the "replace" kind.
TEST_F (DocumentCommands, SaveAsCreatesTheFileAtOnceAndFillsItAtTheNextSave)
{
    editMarker ("edited");
    const auto target = appFolder().getChildFile ("copy.xml");
    ui->answer = target;
    store->saveAs (countCompletion);

    ASSERT_EQ (ui->choosers.size(), 1u);
    EXPECT_EQ (ui->choosers[0].title, "Save file as...");
    EXPECT_EQ (ui->choosers[0].start, project);
    EXPECT_EQ (ui->choosers[0].pattern, "*.xml");
    EXPECT_EQ (ui->choosers[0].kind, "replace") << "an existing project's name would be taken without a question";
    EXPECT_EQ (completions, 1);

    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);
    EXPECT_EQ (store->getFile(), target);
    EXPECT_FALSE (store->isSaved());
    EXPECT_EQ (markerInFile (project), "edited") << "the edit made before Save As was lost";

    ASSERT_TRUE (waitForSave (*store));
    EXPECT_EQ (markerInFile (target), "edited");
    EXPECT_EQ (juce::parseXML (preferencesFile())->getChildByName (DocumentIds::lastusedfile)->getStringAttribute (DocumentIds::fullpathname),
               target.getFullPathName());
}

struct SaveAsNameCase
{
    const char* name;
    const char* typed;     // the chooser's answer, in the project's folder
    const char* existing;  // a file there before, holding "older"; nullptr: none
    int answer;            // the button pressed when asked whether to replace it
    const char* savedAs;   // the file the show moves to; nullptr: it stays where it was
    bool asked;

    // Gives gtest the case's name when it prints a failing parameter.
    friend void PrintTo (const SaveAsNameCase& c, std::ostream* os) { *os << c.name; }
};

class SaveAsName : public DocumentCommands, public ::testing::WithParamInterface<SaveAsNameCase>
{
};

// ".xml" is added to a typed name that does not end in it, whatever dots it holds: "Show v1.2"
// becomes "Show v1.2.xml". When that added-to name exists, the store asks before replacing it; on
// Cancel the show stays where it was and the existing file keeps "older".
TEST_P (SaveAsName, AddsTheProjectsExtensionToANameWithoutItAndAsksBeforeReplacingThatFile)
{
    const auto& c = GetParam();
    const auto folder = project.getParentDirectory();
    if (c.existing != nullptr)
        writeFile (folder.getChildFile (c.existing), projectText ("4.0.3", "older"));
    editMarker ("edited");
    ui->answer = folder.getChildFile (c.typed);
    // Button 0 is "Replace" and 1 is "Cancel"; cases not asked use -1.
    ui->messageAnswer = c.answer;
    store->saveAs (countCompletion);

    ASSERT_EQ (ui->messages.size(), c.asked ? 1u : 0u);
    if (c.asked)
    {
        EXPECT_EQ (ui->messages[0].title, "Save file as...");
        EXPECT_EQ (ui->messages[0].text, juce::String ("\"") + c.existing + "\" already exists. Do you want to replace it?");
        EXPECT_EQ (ui->messages[0].buttons, juce::StringArray ({ "Replace", "Cancel" }));
    }

    const auto expected = c.savedAs != nullptr ? folder.getChildFile (c.savedAs) : project;
    EXPECT_EQ (store->getFile(), expected);
    EXPECT_EQ (completions, c.savedAs != nullptr ? 1 : 0);
    if (c.savedAs == nullptr)
    {
        EXPECT_EQ (markerInFile (folder.getChildFile (c.existing)), "older");
        return;
    }

    ASSERT_TRUE (waitForSave (*store));
    EXPECT_EQ (markerInFile (expected), "edited");
    EXPECT_EQ (juce::parseXML (preferencesFile())->getChildByName (DocumentIds::lastusedfile)->getStringAttribute (DocumentIds::fullpathname),
               expected.getFullPathName());
    // When ".xml" was added, the name as typed must not have been created alongside.
    if (juce::String (c.typed) != c.savedAs)
    {
        EXPECT_FALSE (folder.getChildFile (c.typed).exists()) << "the name as typed was written too";
    }
}

INSTANTIATE_TEST_SUITE_P (Store, SaveAsName, ::testing::Values (
    SaveAsNameCase { "NoExtensionGetsXml", "myshow", nullptr, -1, "myshow.xml", false },
    SaveAsNameCase { "ThatXmlFileIsReplacedWhenTheUserAgrees", "myshow", "myshow.xml", 0, "myshow.xml", true },
    SaveAsNameCase { "ThatXmlFileIsKeptOnCancel", "myshow", "myshow.xml", 1, nullptr, true },
    // Dots in a name are the user's: ".xml" goes after the whole of it, so Load lists the file.
    SaveAsNameCase { "DatedNameGetsXml", "Gig 12.05.2025", nullptr, -1, "Gig 12.05.2025.xml", false },
    SaveAsNameCase { "VersionedNameGetsXml", "Show v1.2", nullptr, -1, "Show v1.2.xml", false },
    SaveAsNameCase { "VersionedNameAsksAboutItsXmlFile", "Show v1.2", "Show v1.2.xml", 0, "Show v1.2.xml", true },
    SaveAsNameCase { "AnotherExtensionGetsXmlToo", "myshow.show", "myshow.xml", -1, "myshow.show.xml", false },
    // The chooser asked about the name the user typed, as the Windows one does after adding ".xml".
    SaveAsNameCase { "TypedXmlIsNotAskedAgain", "myshow.xml", "myshow.xml", -1, "myshow.xml", false },
    SaveAsNameCase { "TypedXmlInCapitalsIsNotAskedAgain", "MYSHOW.XML", "MYSHOW.XML", -1, "MYSHOW.XML", false }),
    [] (const auto& info) { return std::string (info.param.name); });

// New writes the pending edit into the project it leaves, empties the document, stamps the version
// and clears the undo history. It moves to the scratch file, which holds only a fresh show, and
// leaves that file as it is until the next save overwrites it with the empty document.
TEST_F (DocumentCommands, NewEmptiesTheDocumentAndReplacesAnEmptyScratchShowAtTheNextSave)
{
    const auto freshShow = freshShowWith ({});
    writeFile (scratchFile(), freshShow);
    store->getOrCreateUndoManager().beginNewTransaction ("Edit");
    store->getOrCreateChild ("marker").setProperty (DocumentIds::name, "edited", &store->getOrCreateUndoManager());
    store->markUnsaved();

    store->newDocument();
    EXPECT_EQ (markerInFile (project), "edited") << "the pending save was dropped";
    EXPECT_EQ (store->getDocument().getNumChildren(), 0);
    EXPECT_EQ (store->getDocument()[DocumentIds::version].toString(), juce::String (programVersion));
    EXPECT_FALSE (store->getOrCreateUndoManager().canUndo());
    EXPECT_EQ (store->getFile(), scratchFile());
    EXPECT_EQ (scratchFile().loadFileAsString(), freshShow);

    store->markUnsaved();
    ASSERT_TRUE (waitForSave (*store));
    const auto saved = juce::parseXML (scratchFile());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getNumChildElements(), 0);
}

// When the show being left is the scratch document, New judges it from memory. With a lit slice
// the scratch file keeps the show and New takes "NewVantorDocument 2.xml"; without one, New reuses
// the scratch file.
TEST_F (DocumentCommands, NewLeavesTheScratchShowItLeavesInItsFileWhenItHoldsContent)
{
    for (const bool lit : { true, false })
    {
        SCOPED_TRACE (lit ? "a lit slice" : "nothing lit");
        store.reset();
        // Each round starts from an empty app folder, so the round before leaves no second scratch
        // file.
        ASSERT_TRUE (appFolder().deleteRecursively());
        rememberLastFile (writeFile (scratchFile(), freshShowWith ({})));
        store.emplace();

        // The show in use is the scratch document, saved: New judges it without reading it back.
        auto steps = store->getOrCreateChild (DocumentIds::sequences).getChild (0).getChildWithName (DocumentIds::steps);
        if (lit)
            steps.appendChild (juce::ValueTree (DocumentIds::step, { { DocumentIds::index, 0 } },
                                                { juce::ValueTree (DocumentIds::slice, { { DocumentIds::uniqueId, 11 } }) }),
                               nullptr);
        store->markUnsaved();
        ASSERT_TRUE (waitForSave (*store));

        store->newDocument();
        EXPECT_EQ (store->getFile(), lit ? appFolder().getChildFile ("NewVantorDocument 2.xml") : scratchFile());
        store->markUnsaved();
        ASSERT_TRUE (waitForSave (*store));
        const auto saved = juce::parseXML (scratchFile());
        ASSERT_NE (saved, nullptr);
        const auto firstSteps = juce::ValueTree::fromXml (*saved).getChildWithName (DocumentIds::sequences).getChild (0).getChildWithName (DocumentIds::steps);
        // The lit round must find its step with one slice still in the scratch file; the other
        // round finds an empty document there.
        EXPECT_EQ (firstSteps.getChildWithName (DocumentIds::step).getNumChildren(), lit ? 1 : 0);
    }
}

//==============================================================================
/** What a scratch file holds before New looks for the file of the new show. */
struct ScratchContentCase
{
    const char* name;
    // The first scratch file's content; nullopt leaves no file there.
    std::optional<juce::String> text; // nullopt: no such file
    // Whether New reuses the first scratch file rather than going on to the third name.
    bool takenByNew;
    bool folder = false;              // a folder of that name instead
};

// Lets gtest print the case's name for a failing parameter.
void PrintTo (const ScratchContentCase& scratch, std::ostream* out) { *out << scratch.name; }

class NewScratchFile : public StoreFixture, public ::testing::WithParamInterface<ScratchContentCase>
{
};

// The second scratch file always holds a lit slice, so New passes over it. When the first one is
// not taken either, New ends on "NewVantorDocument 3.xml". Files passed over stay unchanged, and
// the preferences name the file New took.
TEST_P (NewScratchFile, IsTheFirstThatHoldsNoShowOfTheUsers)
{
    const auto first = scratchFile();
    const auto second = appFolder().getChildFile ("NewVantorDocument 2.xml");
    const auto& text = GetParam().text;
    if (GetParam().folder)
    {
        ASSERT_TRUE (first.createDirectory());
    }
    else if (text.has_value())
    {
        writeFile (first, *text);
    }
    writeFile (second, freshShowWith ({}, R"(<step index="0"><slice uniqueId="11"/></step>)"));
    const auto secondBefore = second.loadFileAsString();
    // The current document lives elsewhere, so each scratch file is read from disk.
    rememberLastFile (writeFile (appFolder().getChildFile ("show.xml"), projectText ("4.0.3", "current")));
    const auto expected = GetParam().takenByNew ? first : appFolder().getChildFile ("NewVantorDocument 3.xml");

    {
        TestStore store;
        store.newDocument();
        EXPECT_EQ (store.getFile(), expected);
        EXPECT_TRUE (expected.existsAsFile());
        store.markUnsaved();
        ASSERT_TRUE (waitForSave (store));
    }

    EXPECT_EQ (second.loadFileAsString(), secondBefore) << "a scratch show with a lit slice was saved over";
    if (GetParam().folder)
    {
        EXPECT_TRUE (first.isDirectory());
    }
    else if (! GetParam().takenByNew)
    {
        EXPECT_EQ (first.loadFileAsString(), *text) << "a scratch file New passed over changed";
    }
    const auto preferences = juce::parseXML (preferencesFile());
    ASSERT_NE (preferences, nullptr);
    EXPECT_EQ (preferences->getChildByName (DocumentIds::lastusedfile)->getStringAttribute (DocumentIds::fullpathname),
               expected.getFullPathName());
}

// A renamed or shortened sequence and a step without slices still count as a fresh show. A lit
// slice, a second sequence, a second view, an extra part, a data child, an unreadable file or a
// folder each make New pass the first file over.
INSTANTIATE_TEST_SUITE_P (Store, NewScratchFile, ::testing::Values (
    ScratchContentCase { "Missing", std::nullopt, true },
    ScratchContentCase { "Empty", "", true },
    ScratchContentCase { "AFreshShow", freshShowWith ({}), true },
    ScratchContentCase { "AFreshShowWithItsSequenceRenamedAndShortened",
                         freshShowWith ({}).replace ("Sequence 1", "Intro").replace ("last=\"15\"", "last=\"3\""), true },
    ScratchContentCase { "AStepWithoutLitSlices", freshShowWith ({}, R"(<step index="2"/>)"), true },
    ScratchContentCase { "ALitSlice", freshShowWith ({}, R"(<step index="4"><slice uniqueId="11"/></step>)"), false },
    ScratchContentCase { "ASecondSequence",
                         freshShowWith ({}).replace ("</sequences>", R"(<sequence name="Sequence 2" uid="8"><steps last="15"/></sequence></sequences>)"), false },
    ScratchContentCase { "ASecondView", freshShowWith ({}).replace ("</view></views>", R"(</view><view id="4" name="Wall"/></views>)"), false },
    ScratchContentCase { "APartAFreshShowDoesNotGet", freshShowWith (R"(<timeline><cue at="1"/></timeline>)"), false },
    ScratchContentCase { "TheDataChild", freshShowWith (R"(<data a="1"/>)"), false },
    ScratchContentCase { "NotAShowThisVersionCanRead", juce::String (cutShortProject), false },
    ScratchContentCase { "AFolder", std::nullopt, false, true }),
    [] (const auto& info) { return std::string (info.param.name); });

// The chooser keeps its callback and answers only after the store is destroyed; that late answer
// must complete nothing.
TEST_F (DocumentCommands, AChooserAnsweringAfterTheStoreIsGoneIsIgnored)
{
    class LateUi : public UiBehaviour
    {
    public:
        void chooseFileToOpen (const juce::String&, const juce::File&, const juce::String&,
                               std::function<void (const juce::File&)> onChosen) override
        {
            // Holds the callback instead of answering, as a dialog still open would.
            pending = std::move (onChosen);
        }
        std::function<void (const juce::File&)> pending;
    };
    auto late = std::make_shared<LateUi>();
    store->setUiBehaviour (late);
    store->load (countCompletion);
    store.reset();

    ASSERT_TRUE (late->pending != nullptr);
    late->pending (project);
    EXPECT_EQ (completions, 0);
}
