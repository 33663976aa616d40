// The application model started the way the program starts it, in a private HOME that holds an
// Arena 7 folder with a two-screen show.

#include "keys/DocumentIds.h"
#include "AppModel.h"
#include "io/BoundedValueTreeReader.h"
#include "io/FileTimes.h"
#include "io/XmlFileReader.h"
#include "model/ViewsExchange.h"
#include "pattern/FactoryGrid.h"
#include "setup/OutputSetupReader.h"
#include "store/FileLess.h"

#include "ExactForm.h"
#include "GeneratedSetup.h"
#include "MessageLoop.h"
#include "RecordingPanel.h"
#include "RecordingUi.h"
#include "TemporaryHome.h"
#include "TestFileTimes.h"
#include "TestPluginArchive.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vantor;

namespace
{
// Members are built before the constructor body runs, so the show fixture is copied into the
// temporary home's documents folder; the model itself is made only by start(), so a test can
// change files before it.
class AppModelTest : public testing::Test
{
protected:
    AppModelTest()
    {
        const auto show = juce::File (VANTOR_TEST_FIXTURES).getChildFile ("vantor-show");
        EXPECT_TRUE (show.copyDirectoryTo (arenaFolder (7)));
    }

    // Version 6 gets its own folder name; every other version maps to the current folder.
    static juce::File arenaFolder (int version)
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
            .getChildFile (version == 6 ? "Resolume Arena 6" : "Resolume Arena");
    }

    static juce::File presetFile (const juce::String& name, int version = 7)
    {
        // Presets live two folders down in the host's folder, one XML file per preset name.
        return arenaFolder (version).getChildFile ("Presets/Advanced Output").getChildFile (name + ".xml");
    }

    /** Starts the model as the main window does: construction, two panels, initialiseDocument. */
    void start()
    {
        AppEnvironment environment;
        environment.ui = ui;
        environment.plugins = archive.get();
        // Nothing listens there: the automatic update check fails at once, silently.
        environment.updateServer = { "http://127.0.0.1:9/", true, 1000 };
        // The panels are registered after construction but before initialiseDocument, so both get
        // the start's hooks, a before b, which is the order the expected logs list.
        model = std::make_unique<AppModel> (std::move (environment));
        model->addUpdateableComponent (&a);
        model->addUpdateableComponent (&b);
        model->initialiseDocument();
    }

    /** The hooks the panels received since the last call, without the saved-state reports
        (every change of the document sends one). */
    juce::String takeLog()
    {
        // Entries containing ".saved(" are dropped because their number depends on how many edits
        // and saves happened; everything else is kept in arrival order.
        juce::StringArray hooks;
        for (const auto& entry : log)
            if (! entry.contains (".saved("))
                hooks.add (entry);
        log.clear();
        return hooks.joinIntoString (" ");
    }

    /** The "uniqueId"s of every slice of every screen in the document, sorted. */
    juce::String documentSliceIds()
    {
        juce::Array<juce::int64> ids;
        for (const auto& screen : model->screens.getScreens())
            for (const auto& slice : screen.slices)
                ids.add (slice.uniqueId);
        // Sorted as numbers before being joined, so the text does not depend on screen or slice
        // order in the document.
        std::sort (ids.begin(), ids.end());
        juce::StringArray text;
        for (auto id : ids)
            text.add (juce::String (id));
        return text.joinIntoString (",");
    }

    /** Every slice id that any step of any sequence lists, sorted, once each. */
    juce::String steppedSliceIds()
    {
        // A slice listed by several steps or sequences appears once; sortNatural orders "11,14" as
        // numbers rather than by their first characters.
        juce::StringArray ids;
        for (const auto& sequence : model->dataManager.getOrCreateChild (DocumentIds::sequences))
            for (const auto& step : sequence.getChildWithName (DocumentIds::steps))
                for (const auto& slice : step)
                    ids.addIfNotAlreadyThere (slice[DocumentIds::uniqueId].toString());
        ids.sortNatural();
        return ids.joinIntoString (",");
    }

    juce::String storedSetupPath()
    {
        // The linked setup file is held as a property of the document's screens node.
        return model->dataManager.getOrCreateChild (DocumentIds::screens)[DocumentIds::assFile].toString();
    }

    /** Rewrites a preset through its parsed XML and dates it a few seconds ahead, so the watcher
        sees it as newer whatever the file system's time resolution. */
    static void rewritePreset (const juce::File& preset, const std::function<void (juce::XmlElement&)>& change)
    {
        // Parsing and writing again normalises the file's text; a failed ASSERT here leaves only
        // this helper, so callers that must stop check for fatal failures themselves.
        auto xml = juce::parseXML (preset);
        ASSERT_NE (xml, nullptr);
        change (*xml);
        ASSERT_TRUE (preset.replaceWithText (xml->toString()));
        preset.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    }

    static void removeSlice (juce::XmlElement& setup, const juce::String& id)
    {
        // Held in a std::function so the lambda can call itself; the search is depth first and
        // stops at the first non-Screen element with the id, while Screen elements with it are
        // still searched below.
        std::function<bool (juce::XmlElement&)> remove = [&] (juce::XmlElement& parent)
        {
            for (auto* child : parent.getChildIterator())
            {
                if (child->getStringAttribute ("uniqueId") == id && ! child->hasTagName ("Screen"))
                {
                    parent.removeChildElement (child, true);
                    return true;
                }
                if (remove (*child))
                    return true;
            }
            return false;
        };
        // An id that is not in the setup fails the test rather than silently changing nothing.
        EXPECT_TRUE (remove (setup));
    }

    // Shifts every screen's uniqueId by the offset, so no screen of the rewritten setup shares an
    // id with the document's screens.
    static void renumberScreens (juce::XmlElement& setup, int offset)
    {
        std::function<void (juce::XmlElement&)> walk = [&] (juce::XmlElement& element)
        {
            if (element.hasTagName ("Screen"))
                element.setAttribute ("uniqueId", element.getIntAttribute ("uniqueId") + offset);
            for (auto* child : element.getChildIterator())
                walk (*child);
        };
        walk (setup);
    }

    /** Makes Arena's preferences name another preset, a copy of the show changed by `change`. */
    static juce::File switchPreset (const juce::String& name, const std::function<void (juce::XmlElement&)>& change)
    {
        // The new preset starts as a copy of the show and is changed before the preferences point
        // at it, so the watcher never sees the new name with unchanged content.
        const auto preset = presetFile (name);
        EXPECT_TRUE (presetFile ("Small Show").copyFileTo (preset));
        rewritePreset (preset, change);
        const auto preferences = arenaFolder (7).getChildFile ("Preferences/AdvancedOutput.xml");
        rewritePreset (preferences, [&] (juce::XmlElement& xml) { xml.setAttribute ("presetFile", name); });
        return preset;
    }

    juce::UndoManager& undoManager() { return model->dataManager.getUndoManager(); }

    static juce::File installedLibrary (const juce::String& plugin)
    {
        return arenaFolder (7).getChildFile ("Extra Effects/Vantor").getChildFile (PluginInstaller::getLibraryFileName (plugin));
    }

    // Gives an empty string when there are no preferences or no "plugins" element in them.
    static juce::String storedPluginVersion()
    {
        const auto preferences = FileLess::readPreferences();
        const auto* plugins = preferences != nullptr ? preferences->getChildByName ("plugins") : nullptr;
        return plugins != nullptr ? plugins->getStringAttribute ("version") : juce::String();
    }

    // Declared first so the temporary home exists before anything else is built and is torn down
    // last.
    TemporaryHome home;
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
    TestPluginArchive archive;
    juce::StringArray log;
    RecordingPanel a { "a", log };
    RecordingPanel b { "b", log };
    // Declared last, so it is destroyed first, while the panels and log it writes to still exist.
    std::unique_ptr<AppModel> model;
};

// The fit is asked for only once every panel has taken the new screens: the canvas gets the
// composition's size from a panel registered after the one that fits it.
const juce::String initialised = "a.screens a.steps a.views b.screens b.steps b.views a.zoomToFit b.zoomToFit";
// The hooks of a full refresh, all of panel a's then all of panel b's.
const juce::String refreshed = "a.screens a.sequences a.steps a.zoom a.views b.screens b.sequences b.steps b.zoom b.views";

TEST_F (AppModelTest, StartUpImportsTheSetupAndWritesEveryFile)
{
    start();

    // endsWith, since earlier hooks of the start may come before the initialising ones.
    EXPECT_TRUE (takeLog().endsWith (initialised));
    EXPECT_EQ (a.model, model.get());
    // The fixture's show has four slices with ids 11 to 14 over two screens.
    EXPECT_EQ (documentSliceIds(), "11,12,13,14");
    EXPECT_EQ (storedSetupPath(), presetFile ("Small Show").getFullPathName());
    EXPECT_EQ (model->screens.getCompositionSize(), juce::Point<int> (128, 72));
    // The setup watcher follows two files after a start.
    EXPECT_EQ (model->outputSetupWatcher.getWatchedFiles().size(), 2);

    // The exchange files are written in the background, so their presence is checked only after
    // waiting for those writes.
    model->dataManager.waitForExchangeFiles();
    const auto preferencesFolder = FileLess::getPreferencesFile().getParentDirectory();
    for (auto name : { "sequences.dat", "views.dat", "slices.dat", "preferences.xml" })
        EXPECT_TRUE (preferencesFolder.getChildFile (name).existsAsFile()) << name;
    // slices.dat holds one child per slice of the document: 4 here.
    EXPECT_EQ (BoundedValueTreeReader::readFile (preferencesFolder.getChildFile ("slices.dat")).getNumChildren(), 4);

    // The project is written by the deferred save a second later.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return model->dataManager.isSaved(); }, 3000));
    // A start without a last used project works in the default document in the application folder.
    const auto project = juce::parseXML (FileLess::getAppFolder().getChildFile ("NewVantorDocument.xml"));
    ASSERT_NE (project, nullptr);
    EXPECT_NE (project->getChildByName ("screens"), nullptr);
    EXPECT_TRUE (log.contains ("a.saved(NewVantorDocument,1)"));
}

TEST_F (AppModelTest, ImportedScreensAreWrittenAndReadAsTheDocumentHoldsThem)
{
    start();
    // Parses the preset again independently of the model, to compare the document's screens with
    // what the setup file gives.
    const auto setup = XmlFileReader::parseFile (presetFile ("Small Show"));
    const auto setupScreens = readOutputSetupScreens (setup.get());
    const auto node = model->dataManager.getOrCreateChild (DocumentIds::screens);
    const auto read = model->screens.getScreens();

    ASSERT_EQ (node.getNumChildren(), setupScreens.size());
    ASSERT_EQ (read.size(), setupScreens.size());
    for (int i = 0; i < setupScreens.size(); ++i)
    {
        // The stored tree must equal the parsed screen's own tree, and reading it back must give
        // the same exact form, so writing and reading are each other's inverse.
        EXPECT_TRUE (node.getChild (i).isEquivalentTo (setupScreens.getReference (i).toValueTree())) << i;
        EXPECT_EQ (test::exactForm (read.getReference (i)), test::exactForm (Screen::fromValueTree (node.getChild (i)))) << i;
    }
}

TEST_F (AppModelTest, ChangedSetupIsImportedWithinTheWatchersPoll)
{
    start();
    // A step listing slices 11 and 12, so the import below has a stepped slice to remove.
    model->steps.setActiveStepSliceIds ({ 11, 12 });
    takeLog();

    rewritePreset (presetFile ("Small Show"), [] (juce::XmlElement& setup) { removeSlice (setup, "12"); });
    // b.zoomToFit is the last hook of an import; three poll intervals give the watcher time to see
    // the dated preset.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return log.contains ("b.zoomToFit"); },
                                    OutputSetupWatcher::pollIntervalMs * 3));

    EXPECT_EQ (documentSliceIds(), "11,13,14");
    // Removing the slice from the setup also removes it from every step that listed it.
    EXPECT_EQ (steppedSliceIds(), "11");
}

TEST_F (AppModelTest, UndoAfterAnImportNeverBringsBackARemovedSlice)
{
    start();
    // Two transactions: the step first lists 12, then 11, 12 and 14.
    model->steps.setActiveStepSliceIds ({ 12 });
    undoManager().beginNewTransaction();
    model->steps.setActiveStepSliceIds ({ 11, 12, 14 });

    rewritePreset (presetFile ("Small Show"), [] (juce::XmlElement& setup) { removeSlice (setup, "12"); });
    // Called directly as the watcher would call it, so the test does not wait for a poll.
    model->importOutputSetup (false);
    takeLog();

    model->undo();
    model->undo();

    // Neither undo changes anything or tells any panel: the import left no history to step back
    // through, so the step keeps 11 and 14 and slice 12 stays gone.
    EXPECT_EQ (takeLog(), "");
    EXPECT_EQ (steppedSliceIds(), "11,14");
}

TEST_F (AppModelTest, SetupThatDoesNotParseChangesNothing)
{
    start();
    model->steps.setActiveStepSliceIds ({ 12 });
    takeLog();

    const auto preset = presetFile ("Small Show");
    const auto text = preset.loadFileAsString();
    // Keeps only the first half of the text, which leaves the XML unterminated.
    ASSERT_TRUE (preset.replaceWithText (text.substring (0, text.length() / 2)));

    // The watcher's import of an unreadable setup tells nothing, while the relink below reports
    // once.
    model->importOutputSetup (false);
    EXPECT_TRUE (ui->messages.empty());
    model->relinkOutputSetup();
    ASSERT_EQ (ui->messages.size(), 1u);
    EXPECT_TRUE (ui->messages[0].text.contains ("Nothing was changed"));

    EXPECT_EQ (takeLog(), "");
    EXPECT_EQ (documentSliceIds(), "11,12,13,14");
    EXPECT_EQ (steppedSliceIds(), "12");
    // A setup that fails to parse also leaves the undo history in place.
    EXPECT_TRUE (undoManager().canUndo());
}

TEST_F (AppModelTest, RelinkWithoutArenasFolderSaysWhereItLooked)
{
    start();
    model->steps.setActiveStepSliceIds ({ 12 });
    ASSERT_TRUE (arenaFolder (7).deleteRecursively());

    // With the folder gone, relink reports where it looked and that nothing changed, and the
    // document and its step stay as they were.
    model->relinkOutputSetup();
    ASSERT_EQ (ui->messages.size(), 1u);
    EXPECT_TRUE (ui->messages[0].text.contains (arenaFolder (7).getFullPathName())) << ui->messages[0].text;
    EXPECT_TRUE (ui->messages[0].text.endsWith ("Nothing was changed.")) << ui->messages[0].text;
    EXPECT_EQ (documentSliceIds(), "11,12,13,14");
    EXPECT_EQ (steppedSliceIds(), "12");
}

namespace
{
/** Saves the setup as Arena does while a preset is rebuilt: well formed, without screens. */
void removeAllScreens (juce::XmlElement& setup)
{
    // Leaves the file well formed and keeps the screens element, only without children.
    auto* screens = setup.getChildByName ("ScreenSetup")->getChildByName ("screens");
    ASSERT_NE (screens, nullptr);
    screens->deleteAllChildElements();
}

// What the test makes the user answer: nothing, Cancel or Remove.
enum class Answer { none, cancel, remove };

struct EmptySetupCase
{
    const char* name;
    bool relink;
    Answer answer;
    bool emptied;
};

class EmptySetup : public AppModelTest, public testing::WithParamInterface<EmptySetupCase>
{
};

// Only a confirmed relink empties the show; the watcher never asks and never empties.
const EmptySetupCase emptySetupCases[] {
    { "WatcherChangesNothing", false, Answer::none,   false },
    { "RelinkAsksFirst",       true,  Answer::none,   false },
    { "RelinkCancelled",       true,  Answer::cancel, false },
    { "RelinkConfirmed",       true,  Answer::remove, true },
};
} // namespace

TEST_P (EmptySetup, OnlyEmptiesTheShowWhenTheUserSaysSo)
{
    const auto& c = GetParam();
    start();
    model->steps.setActiveStepSliceIds ({ 12, 14 });
    rewritePreset (presetFile ("Small Show"), removeAllScreens);
    // -1 leaves the question open, 0 and 1 pick the first and second button: Cancel and Remove.
    ui->messageAnswer = c.answer == Answer::none ? -1 : (c.answer == Answer::cancel ? 0 : 1);
    takeLog();

    if (c.relink)
        model->relinkOutputSetup();
    else
        model->importOutputSetup (false);

    if (c.relink)
    {
        ASSERT_EQ (ui->messages.size(), 1u);
        // The counts come from the fixture: 2 screens, 4 slices, and one step listing 12 and 14 in
        // the one sequence.
        EXPECT_EQ (ui->messages[0].text, "The output setup in " + presetFile ("Small Show").getFullPathName()
                                             + " has no screens. Taking it would remove 2 screens with 4 slices and clear "
                                               "the lit slices of 1 step in 1 sequence. This cannot be undone.");
        EXPECT_EQ (ui->messages[0].buttons, juce::StringArray ({ "Cancel", "Remove" }));
    }
    else
    {
        EXPECT_TRUE (ui->messages.empty());
    }

    EXPECT_EQ (documentSliceIds(), c.emptied ? "" : "11,12,13,14");
    EXPECT_EQ (steppedSliceIds(), c.emptied ? "" : "12,14");
    // Emptying clears the undo history and tells the panels; every other case keeps both as they
    // were.
    EXPECT_EQ (undoManager().canUndo(), ! c.emptied);
    EXPECT_EQ (takeLog().isEmpty(), ! c.emptied);
}

INSTANTIATE_TEST_SUITE_P (AppModel, EmptySetup, testing::ValuesIn (emptySetupCases),
                          [] (const testing::TestParamInfo<EmptySetupCase>& info) { return info.param.name; });

// The question is answered after the preset has changed again: what is taken is the setup as it
// stands at the answer, not at the question.
TEST_F (AppModelTest, ConfirmingTheEmptyingTakesTheSetupAsItIsThen)
{
    start();
    model->steps.setActiveStepSliceIds ({ 12 });
    const auto preset = presetFile ("Small Show");
    const auto original = preset.loadFileAsString();
    rewritePreset (preset, removeAllScreens);
    model->relinkOutputSetup();
    ASSERT_EQ (ui->messages.size(), 1u);

    // Arena finished the new preset while the question was open.
    ASSERT_TRUE (preset.replaceWithText (original));
    rewritePreset (preset, [] (juce::XmlElement& setup) { removeSlice (setup, "13"); });
    // Answer 1 is "Remove", the second button.
    ui->messages[0].onResult (1);

    EXPECT_EQ (documentSliceIds(), "11,12,14");
    // Slice 13 is gone rather than every slice, and taking the setup clears the undo history.
    EXPECT_FALSE (undoManager().canUndo());
}

TEST_F (AppModelTest, PresetSharingNoScreenWaitsForRelink)
{
    start();
    // Renumbered screens mean the new preset shares no screen with the document, and without slice
    // 14 the step below loses its only slice.
    const auto other = switchPreset ("Other Show", [] (juce::XmlElement& setup)
    {
        renumberScreens (setup, 1000);
        removeSlice (setup, "14");
    });
    model->steps.setActiveStepSliceIds ({ 14 });

    // The watcher's import refuses a setup sharing no screen, keeping the old link and history;
    // only a relink takes it.
    model->importOutputSetup (false);
    EXPECT_EQ (storedSetupPath(), presetFile ("Small Show").getFullPathName());
    EXPECT_TRUE (undoManager().canUndo());

    model->relinkOutputSetup();
    EXPECT_EQ (storedSetupPath(), other.getFullPathName());
    EXPECT_EQ (documentSliceIds(), "11,12,13");
    // The step listed only 14, which the new setup lacks, so no step lists anything.
    EXPECT_EQ (steppedSliceIds(), "");
    EXPECT_FALSE (undoManager().canUndo());
}

TEST_F (AppModelTest, PresetSharingAScreenIsTakenByTheWatcher)
{
    start();
    // Same screens, one slice fewer: enough overlap for the watcher's import to take the new
    // preset.
    const auto other = switchPreset ("Other Show", [] (juce::XmlElement& setup) { removeSlice (setup, "11"); });

    model->importOutputSetup (false);

    EXPECT_EQ (storedSetupPath(), other.getFullPathName());
    EXPECT_EQ (documentSliceIds(), "12,13,14");
}

TEST_F (AppModelTest, DocumentFromArena6KeepsItsFolder)
{
    // Copies the whole current folder to the version 6 location, then removes slice 13 there only,
    // so the result shows which folder was read.
    ASSERT_TRUE (arenaFolder (7).copyDirectoryTo (arenaFolder (6)));
    rewritePreset (presetFile ("Small Show", 6), [] (juce::XmlElement& setup) { removeSlice (setup, "13"); });
    start();
    // Links the document to the version 6 preset, as a document made with that version would be.
    model->dataManager.getOrCreateChild (DocumentIds::screens)
        .setProperty (DocumentIds::assFile, presetFile ("Small Show", 6).getFullPathName(), nullptr);

    model->importOutputSetup (false);

    EXPECT_EQ (storedSetupPath(), presetFile ("Small Show", 6).getFullPathName());
    // 13 is gone, so the import read the version 6 preset and kept its path.
    EXPECT_EQ (documentSliceIds(), "11,12,14");
}

TEST_F (AppModelTest, NewDocumentStartsOverWithTheDefaultSetup)
{
    start();
    // A second sequence, so the kept project holds two sequences.
    model->sequences.addSequence();
    model->steps.setActiveStepSliceIds ({ 11 });
    takeLog();

    const auto left = model->dataManager.getFile();
    model->newDocument();

    EXPECT_TRUE (takeLog().endsWith (initialised));
    EXPECT_EQ (documentSliceIds(), "11,12,13,14");
    EXPECT_EQ (steppedSliceIds(), "");
    EXPECT_EQ (model->dataManager.getActiveSequence(), 0);
    EXPECT_FALSE (undoManager().canUndo());

    // The show left behind keeps its scratch file; the new one starts in the next.
    EXPECT_EQ (model->dataManager.getFile(), left.getSiblingFile ("NewVantorDocument 2.xml"));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return model->dataManager.isSaved(); }, 3000));
    const auto kept = XmlFileReader::parseFile (left);
    ASSERT_NE (kept, nullptr);
    // The old file keeps both sequences and the step listing slice 11.
    EXPECT_EQ (kept->getChildByName ("sequences")->getNumChildElements(), 2);
    EXPECT_TRUE (kept->getChildByName ("sequences")->toString().contains ("uniqueId=\"11\""));
    // The preferences' last used file already points at the new document.
    EXPECT_EQ (XmlFileReader::parseFile (FileLess::getPreferencesFile())->getChildByName ("lastusedfile")->getStringAttribute ("fullpathname"),
               model->dataManager.getFile().getFullPathName());
}

TEST_F (AppModelTest, LoadTakesTheChosenDocumentIntoUse)
{
    start();
    model->steps.setActiveStepSliceIds ({ 11 });

    // A project with one named sequence and no screens.
    juce::XmlElement project ("Vantor");
    project.setAttribute ("version", "4.0.3");
    auto* sequence = project.createNewChildElement ("sequences")->createNewChildElement ("sequence");
    sequence->setAttribute ("name", "Loaded");
    const auto file = home.getHome().getChildFile ("Gig.xml");
    ASSERT_TRUE (file.replaceWithText (project.toString()));
    takeLog();

    ui->answer = file;
    model->load();

    EXPECT_EQ (model->dataManager.getFile(), file);
    EXPECT_EQ (model->sequences.getActiveSequenceName(), "Loaded");
    // The loaded project has no screens, so the default setup's four slices are imported into it.
    EXPECT_EQ (documentSliceIds(), "11,12,13,14");
    EXPECT_TRUE (takeLog().endsWith (initialised));
    EXPECT_FALSE (undoManager().canUndo());

    // A cancelled load runs nothing.
    takeLog();
    // An empty file stands for a cancelled chooser: nothing is loaded and no panel is told.
    ui->answer = juce::File();
    model->load();
    EXPECT_EQ (takeLog(), "");
    EXPECT_EQ (model->dataManager.getFile(), file);
}

//==============================================================================
/** A start whose last used project was cut short, with the exchange files of an earlier run. */
class UnreadableProjectTest : public AppModelTest
{
protected:
    UnreadableProjectTest()
    {
        // The text stops inside an open element, so it is well-formed only up to its cut.
        projectBytes = R"(<?xml version="1.0" encoding="UTF-8"?><Vantor version="4.0.3"><sequences><sequence uid="5">)";
        EXPECT_TRUE (project.replaceWithText (projectBytes));
    }

    /** Points the preferences at the project and puts old content into the exchange files. */
    void prepareStart()
    {
        juce::XmlElement preferences ("preferences");
        // Points the preferences' last used file at the unreadable project, so the next start
        // tries to open it.
        preferences.createNewChildElement (DocumentIds::lastusedfile)->setAttribute (DocumentIds::fullpathname, project.getFullPathName());
        EXPECT_TRUE (FileLess::getPreferencesFile().replaceWithText (preferences.toString()));
        // Each exchange file gets marker text "earlier " plus its name, which keptExchangeFiles
        // looks for.
        for (auto* name : exchangeNames)
            EXPECT_TRUE (exchangeFile (name).replaceWithText (juce::String ("earlier ") + name));
    }

    static juce::File exchangeFile (const juce::String& name)
    {
        return FileLess::getPreferencesFile().getSiblingFile (name);
    }

    /** The exchange files that still hold what the earlier run left. */
    static juce::StringArray keptExchangeFiles()
    {
        // A file counts as kept only while it holds exactly its marker text.
        juce::StringArray kept;
        for (auto* name : exchangeNames)
            if (exchangeFile (name).loadFileAsString() == juce::String ("earlier ") + name)
                kept.add (name);
        return kept;
    }

    static constexpr const char* exchangeNames[] = { "sequences.dat", "views.dat", "slices.dat" };
    const juce::File project = FileLess::getAppFolder().getChildFile ("Show.xml");
    juce::String projectBytes;
};

TEST_F (UnreadableProjectTest, StartsAsWithoutItTellsWhyAndLeavesItAndTheExchangeFilesAlone)
{
    prepareStart();
    start();
    // The start falls back to a new default document.
    EXPECT_EQ (model->dataManager.getFile().getFileName(), "NewVantorDocument.xml");
    EXPECT_EQ (documentSliceIds(), "11,12,13,14") << "the default setup is imported as at any start";

    // The message comes through the message loop, so the test pumps for up to a second.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! ui->messages.empty(); }, 1000));
    ASSERT_EQ (ui->messages.size(), 1u);
    EXPECT_TRUE (ui->messages.front().text.startsWith ("I couldn't read " + project.getFullPathName() + ": it ends in the middle"))
        << ui->messages.front().text;

    ASSERT_TRUE (pumpMessagesUntil ([this] { return model->dataManager.isSaved(); }, 3000));
    model->dataManager.waitForExchangeFiles();
    // The default document was saved, while the unreadable project keeps its bytes and all three
    // exchange files keep their markers.
    EXPECT_NE (juce::parseXML (model->dataManager.getFile()), nullptr) << "the document in use was saved";
    EXPECT_EQ (project.loadFileAsString(), projectBytes);
    EXPECT_EQ (keptExchangeFiles().joinIntoString (" "), "sequences.dat views.dat slices.dat");
    EXPECT_EQ (ui->messages.size(), 1u);
}

TEST_F (UnreadableProjectTest, TheExchangeFilesFollowTheDocumentFromTheUsersFirstChange)
{
    struct Case
    {
        const char* name;
        std::function<void (AppModel&)> change;
        bool endsTheHold;
    };
    // The first three are the user's own changes and end the hold on the exchange files; a watcher
    // import and moving between sequences do not.
    const Case cases[] = {
        { "an edit", [] (AppModel& m) { m.steps.setActiveStepSliceIds ({ 11 }); }, true },
        { "New", [] (AppModel& m) { m.newDocument(); }, true },
        { "a relink", [] (AppModel& m) { m.relinkOutputSetup(); }, true },
        { "an import the setup watcher asks for", [] (AppModel& m) { m.importOutputSetup (false); }, false },
        { "moving to another sequence", [] (AppModel& m) { m.sequences.skipToSequence (0); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The previous case's model is gone before the files are prepared again, so nothing of it
        // writes over the markers.
        model.reset();
        prepareStart();
        start();
        model->dataManager.waitForExchangeFiles();
        // Right after the start, all three files still hold the earlier run's content.
        ASSERT_EQ (keptExchangeFiles().size(), 3);

        c.change (*model);
        model->dataManager.waitForExchangeFiles();
        if (c.endsTheHold)
        {
            EXPECT_TRUE (keptExchangeFiles().isEmpty()) << keptExchangeFiles().joinIntoString (" ");
            // Once the hold ends, slices.dat is written from the document: 4 slices.
            EXPECT_EQ (BoundedValueTreeReader::readFile (exchangeFile ("slices.dat")).getNumChildren(), 4);
        }
        else
        {
            EXPECT_EQ (keptExchangeFiles().size(), 3);
        }
        // No case writes to the unreadable project.
        EXPECT_EQ (project.loadFileAsString(), projectBytes);
    }
}

TEST_F (UnreadableProjectTest, TheExchangeFilesStayHeldAtEveryStartUntilTheUsersFirstEdit)
{
    prepareStart();
    start();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return model->dataManager.isSaved(); }, 3000));
    // The document the first start fell back to; later starts open it as their last used file.
    const auto standIn = model->dataManager.getFile();

    // Started again and again on the stand-in, which it can read: the files stay as they are.
    for (int run = 2; run <= 3; ++run)
    {
        SCOPED_TRACE (run);
        model.reset();
        ui->messages.clear();
        start();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return model->dataManager.isSaved(); }, 3000));
        model->dataManager.waitForExchangeFiles();
        EXPECT_EQ (model->dataManager.getFile(), standIn);
        // Even after a start that reads its last used file, the hold set by the unreadable project
        // is still in force.
        EXPECT_TRUE (model->dataManager.areExchangeFilesHeld());
        EXPECT_EQ (keptExchangeFiles().size(), 3) << keptExchangeFiles().joinIntoString (" ");
        // Pumps a little longer so a late message would be caught.
        pumpMessagesFor (50);
        EXPECT_TRUE (ui->messages.empty()) << "a start that opened its last used file told something";
    }

    // The first edit takes the files over, and the start after it writes them as any start.
    model->steps.setActiveStepSliceIds ({ 11 });
    model->dataManager.waitForExchangeFiles();
    EXPECT_TRUE (keptExchangeFiles().isEmpty()) << keptExchangeFiles().joinIntoString (" ");
    model.reset();
    // The markers are written again after the model is gone, to show the next start writes the
    // files as any start does.
    for (auto* name : exchangeNames)
        EXPECT_TRUE (exchangeFile (name).replaceWithText (juce::String ("earlier ") + name));
    start();
    model->dataManager.waitForExchangeFiles();
    EXPECT_FALSE (model->dataManager.areExchangeFilesHeld());
    EXPECT_TRUE (keptExchangeFiles().isEmpty()) << keptExchangeFiles().joinIntoString (" ");
    // The edit made before the restart is in the document the start opened.
    EXPECT_EQ (steppedSliceIds(), "11");
    EXPECT_EQ (project.loadFileAsString(), projectBytes);
}

// The show imported and the same show loaded from its project are one content: the files keep
// their bytes, and the two only rewritten when they change keep their time too.
TEST_F (AppModelTest, LoadingTheProjectOfTheShowKeepsItsExchangeFiles)
{
    start();
    model->dataManager.waitForExchangeFiles();
    const auto folder = FileLess::getPreferencesFile().getParentDirectory();
    // Waits for pending background writes before reading the three files; emplace_back gives each
    // file a fresh block to fill.
    const auto bytesNow = [this, &folder]
    {
        model->dataManager.waitForExchangeFiles();
        std::vector<juce::MemoryBlock> bytes;
        for (const auto* name : { "slices.dat", "views.dat", "sequences.dat" })
            EXPECT_TRUE (folder.getChildFile (name).loadFileAsData (bytes.emplace_back())) << name;
        return bytes;
    };
    const auto imported = bytesNow();
    // A fixed past time in milliseconds, set on the two files that are only rewritten when their
    // content changes.
    const juce::int64 past = 1'500'000'000'000;
    const auto onlyIfChanged = { "slices.dat", "views.dat" };
    for (const auto* name : onlyIfChanged)
        ASSERT_TRUE (TestFileTimes::setModificationTimeMs (folder.getChildFile (name), past));

    ui->answer = model->dataManager.getFile();
    model->load(); // saves the show first
    // After the load the screen ids are held as strings, as read from XML, yet the files must come
    // out byte for byte as before.
    ASSERT_TRUE (model->dataManager.getOrCreateChild (DocumentIds::screens).getChild (0)[DocumentIds::uniqueId].isString());
    EXPECT_EQ (bytesNow(), imported);

    model->steps.setActiveStepSliceIds ({ 13 });
    // An edit and its undo end with the same content, so the bytes match and the two files keep
    // their old times.
    model->undo();
    EXPECT_EQ (bytesNow(), imported) << "an edit undone";
    for (const auto* name : onlyIfChanged)
        EXPECT_EQ (FileTimes::getModificationTimeMs (folder.getChildFile (name)), past) << name;
}

TEST_F (AppModelTest, NewAndLoadAfterAFailedSaveAskFirst)
{
    start();
    const auto folder = home.getHome().getChildFile ("shows");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("Gig.xml");
    ui->answer = file;
    // A saveAs into a folder that is then deleted, so later saves have nowhere to go.
    model->saveAs();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return model->dataManager.isSaved(); }, 3000));

    // The folder goes away: the next save fails and says so.
    ASSERT_TRUE (folder.deleteRecursively());
    model->steps.setActiveStepSliceIds ({ 11 });
    // The failed save is reported through a message.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! ui->messages.empty(); }, 3000));
    EXPECT_FALSE (model->dataManager.isSaved());
    takeLog();

    const auto loaded = home.getHome().getChildFile ("Other.xml");
    ASSERT_TRUE (loaded.replaceWithText (R"(<Vantor version="4.0.3"/>)"));
    ui->answer = loaded;
    ui->messages.clear();
    // With edits unsaved after a failure, both New and Load ask first and wait; neither changes
    // the document or tells the panels.
    model->newDocument(); // the question stays unanswered: nothing happens yet
    model->load();
    EXPECT_EQ (ui->messages.size(), 2u);
    // The one chooser is saveAs's; Load does not ask for a file while its question is open.
    EXPECT_TRUE (ui->choosers.size() == 1) << "no file is asked for before the question is answered";
    EXPECT_EQ (model->dataManager.getFile(), file);
    EXPECT_EQ (steppedSliceIds(), "11");
    EXPECT_EQ (takeLog(), "");

    ui->messageAnswer = 2; // discard the edits
    // With messageAnswer 2, the load asks, discards the edits and proceeds to the chosen file.
    model->load();
    EXPECT_EQ (model->dataManager.getFile(), loaded);
    EXPECT_EQ (steppedSliceIds(), "");
}

/** Both writes fail, the user quits and discards the edits, and the question about the next
    start stays open while the disk has room again: the show's file as it was before, to compare
    byte for byte. */
class DiscardedEditsTest : public AppModelTest
{
protected:
    // Where the show is saved by saveAs in each case.
    juce::File project() const { return home.getHome().getChildFile ("shows/Gig.xml"); }

    /** Starts the model in a fresh copy of the show, and goes as far as the open question. */
    void discardEditsAtQuitting()
    {
        // Resets everything the helper changes, so it can run again for each case in one test.
        model.reset();
        ASSERT_TRUE (project().getParentDirectory().deleteRecursively());
        ASSERT_TRUE (arenaFolder (7).deleteRecursively());
        ASSERT_TRUE (juce::File (VANTOR_TEST_FIXTURES).getChildFile ("vantor-show").copyDirectoryTo (arenaFolder (7)));
        quit = false;
        ui->messages.clear();

        start();
        ASSERT_TRUE (project().getParentDirectory().createDirectory());
        ui->answer = project();
        model->saveAs();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return model->dataManager.isSaved(); }, 3000));
        // The saved bytes of the show, which projectChanged compares against.
        ASSERT_TRUE (project().loadFileAsData (kept));

        // Folders stand where the show and the preferences belong: neither can be written.
        ASSERT_TRUE (project().deleteFile() && project().createDirectory());
        const auto preferencesFile = preferences();
        ASSERT_TRUE (preferencesFile.deleteFile() && preferencesFile.createDirectory());
        model->steps.setActiveStepSliceIds ({ 11, 13 });
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! ui->messages.empty(); }, 3000)) << "the failed save was not told";

        ui->messages.clear();
        // Asking to quit with unsaved edits raises one question.
        model->dataManager.whenReadyToQuit ([this] { quit = true; });
        ASSERT_EQ (ui->messages.size(), 1u);
        ui->messages.back().onResult (2); // "Discard edits"
        ASSERT_EQ (ui->messages.size(), 2u);
        // Discarding raises a second question and the program does not quit yet.
        ASSERT_EQ (ui->messages.back().title, "The next start would open another show");
        ASSERT_FALSE (quit);

        // The disk has room again.
        ASSERT_TRUE (project().deleteRecursively() && project().replaceWithData (kept.getData(), kept.getSize()));
        ASSERT_TRUE (preferencesFile.deleteRecursively());
        takeLog();
    }

    /** The preferences file, made when missing (as the program makes it). */
    static juce::File preferences() { return FileLess::getPreferencesFile(); }

    bool projectChanged() const
    {
        juce::MemoryBlock now;
        // An unreadable file counts as changed.
        return ! project().loadFileAsData (now) || now != kept;
    }

    juce::MemoryBlock kept;
    bool quit = false;
};

// Arena rewriting its setup (with or without a change) is imported anew, which arms a save; the
// system's end saves without asking. Neither writes what the user gave up, nor does the end of
// the program that follows.
TEST_F (DiscardedEditsTest, NothingWritesThemWhileTheQuestionAboutTheNextStartIsOpen)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::XmlElement&)> setupChange; // none: the system ends the program
    };
    const Case cases[] = {
        { "Arena rewrites its setup as it was", [] (juce::XmlElement&) {} },
        { "Arena's setup loses a slice", [] (juce::XmlElement& setup) { removeSlice (setup, "14"); } },
        { "the system ends the program", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NO_FATAL_FAILURE (discardEditsAtQuitting());

        if (c.setupChange)
        {
            rewritePreset (presetFile ("Small Show"), c.setupChange);
            ASSERT_TRUE (pumpMessagesUntil ([this] { return log.contains ("b.zoomToFit"); }, OutputSetupWatcher::pollIntervalMs * 3))
                << "the setup was not imported";
            // Two seconds cover the deferred save an import arms; the show must stay unwritten all
            // that time.
            EXPECT_FALSE (pumpMessagesUntil ([this] { return projectChanged(); }, 2000)) << "the import's save wrote the show";
        }
        else
        {
            // As the main window does at the system's end.
            model->dataManager.saveWithoutAsking();
            model->dataManager.waitForExchangeFiles();
        }
        // Neither path marks the document as saved.
        EXPECT_FALSE (model->dataManager.isSaved());

        // Destroying the model is the program's end; it must not write the discarded edits either.
        model.reset(); // the program ends
        EXPECT_FALSE (projectChanged()) << "the discarded edits were written:\n" << project().loadFileAsString();
        // The quit callback never runs, since the question was never answered.
        EXPECT_FALSE (quit);
    }
}

// A user who closes the question stays, and goes on from the show on the screen: an import
// still writes nothing, the user's next edit saves the show as it stands.
TEST_F (DiscardedEditsTest, TheUsersNextEditSavesTheShowAsItStands)
{
    ASSERT_NO_FATAL_FAILURE (discardEditsAtQuitting());
    // -1 closes the question without an answer, and the program goes on.
    ui->messages.back().onResult (-1); // the question closed: the program stays
    rewritePreset (presetFile ("Small Show"), [] (juce::XmlElement&) {});
    ASSERT_TRUE (pumpMessagesUntil ([this] { return log.contains ("b.zoomToFit"); }, OutputSetupWatcher::pollIntervalMs * 3));
    // An import still writes nothing after the question closes.
    EXPECT_FALSE (pumpMessagesUntil ([this] { return projectChanged(); }, 2000)) << "the import's save wrote the show";

    model->steps.setActiveStepSliceIds ({ 11, 12, 13 });
    // The user's own edit does save, to the show's file.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return model->dataManager.isSaved(); }, 3000));
    const auto saved = juce::parseXML (project());
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (project().loadFileAsString().contains ("uniqueId=\"12\"")) << project().loadFileAsString();
}

struct SaveAsCase
{
    const char* name;
    const char* chosenName;
    const char* fileName; // the chosen name, or the project's extension added to it
    const char* shownName;
};

class AppModelSaveAsTest : public AppModelTest, public testing::WithParamInterface<SaveAsCase> {};

TEST_P (AppModelSaveAsTest, PanelsSeeTheNameUpToTheLastDot)
{
    start();
    // The file actually written, which may differ from the name chosen.
    const auto file = home.getHome().getChildFile (GetParam().fileName);
    ui->answer = home.getHome().getChildFile (GetParam().chosenName);
    takeLog();

    // Both panels see the name cut at its last dot: "Gig.final.xml" shows as "Gig.final", while
    // "Gig.final" is written as "Gig.final.xml" and shown as "Gig.final".
    model->saveAs();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return model->dataManager.isSaved(); }, 3000));

    const auto shown = juce::String (GetParam().shownName);
    EXPECT_EQ (model->dataManager.getFile(), file);
    EXPECT_TRUE (log.contains ("a.saved(" + shown + ",0)"));
    EXPECT_TRUE (log.contains ("b.saved(" + shown + ",1)"));
    EXPECT_TRUE (file.loadFileAsString().contains ("screens"));
}

INSTANTIATE_TEST_SUITE_P (Names, AppModelSaveAsTest,
                          testing::Values (SaveAsCase { "DotsInName", "Gig.final.xml", "Gig.final.xml", "Gig.final" },
                                           SaveAsCase { "DotsWithoutTheExtension", "Gig.final", "Gig.final.xml", "Gig.final" },
                                           SaveAsCase { "Date", "Gig 12.05.2025", "Gig 12.05.2025.xml", "Gig 12.05.2025" },
                                           SaveAsCase { "UpperCaseExtension", "GIG.XML", "GIG.XML", "GIG" },
                                           SaveAsCase { "NoDot", "Gig", "Gig.xml", "Gig" }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (AppModelTest, UndoAndRedoRefreshEverythingOnlyWhenTheyMoved)
{
    start();
    model->steps.setActiveStepSliceIds ({ 13 });
    takeLog();

    model->undo();
    // A moving undo refreshes every panel with the full hook list.
    EXPECT_EQ (takeLog(), refreshed);
    EXPECT_EQ (steppedSliceIds(), "");

    model->redo();
    EXPECT_EQ (takeLog(), refreshed);
    EXPECT_EQ (steppedSliceIds(), "13");

    // A redo with nothing left to redo tells no panel.
    model->redo();
    EXPECT_EQ (takeLog(), "");
}

TEST_F (AppModelTest, UndoAndRedoRewriteSlicesOnlyWhenTheScreensChanged)
{
    start();
    model->dataManager.waitForExchangeFiles();
    const auto slicesFile = FileLess::getPreferencesFile().getParentDirectory().getChildFile ("slices.dat");
    model->steps.setActiveStepSliceIds ({ 13 });
    // Deleted so that any rewrite of the slices file would show up.
    ASSERT_TRUE (slicesFile.deleteFile());

    model->undo();
    model->redo();
    model->dataManager.waitForExchangeFiles();
    // A step edit and its undo and redo leave the screens unchanged, so slices.dat is not written
    // again.
    EXPECT_FALSE (slicesFile.existsAsFile()) << "a step edit leaves the screens as they were";

    // Any change inside the screens, undone: the file follows the screens again.
    auto slice = model->dataManager.getOrCreateChild (DocumentIds::screens).getChild (0).getChild (0);
    undoManager().beginNewTransaction();
    // Changes one slice's id inside an undoable transaction, and the undo restores it.
    slice.setProperty (DocumentIds::uniqueId, 99, &undoManager());
    model->undo();
    model->dataManager.waitForExchangeFiles();
    juce::MemoryBlock written;
    ASSERT_TRUE (slicesFile.loadFileAsData (written));
    // After a screen change and its undo the file is rewritten and matches the document's own
    // serialisation.
    EXPECT_EQ (written, model->dataManager.serialiseSlicesFile());
}

TEST_F (AppModelTest, APanelRegisteredTwiceIsToldOnce)
{
    start();
    // The second registration of panel a must not add a second set of hooks.
    model->addUpdateableComponent (&a);
    takeLog();

    model->refreshAll();

    EXPECT_EQ (takeLog(), refreshed);
}
struct PluginStartCase
{
    const char* name;
    const char* storedVersion; // nullptr: no "plugins" element
    // A library is reinstalled when the stored version is older or missing.
    bool reinstalls;
};

class AppModelPluginTest : public AppModelTest, public testing::WithParamInterface<PluginStartCase>
{
};

TEST_P (AppModelPluginTest, StartUpInstallsByTheStoredPluginsVersion)
{
    juce::XmlElement preferences ("preferences");
    if (GetParam().storedVersion != nullptr)
        preferences.createNewChildElement ("plugins")->setAttribute ("version", GetParam().storedVersion);
    ASSERT_TRUE (FileLess::getPreferencesFile().replaceWithText (preferences.toString()));
    installedLibrary ("FxVelt").getParentDirectory().createDirectory();
    // Marker content that a reinstall replaces with the archive's content.
    ASSERT_TRUE (installedLibrary ("FxVelt").replaceWithText ("installed before"));

    start();

    const auto expected = GetParam().reinstalls ? TestPluginArchive::contentOf (PluginInstaller::getLibraryFileName ("FxVelt"))
                                                : juce::String ("installed before");
    EXPECT_EQ (installedLibrary ("FxVelt").loadFileAsString(), expected);
    // Every plugin library is present after the start, whether or not it was reinstalled.
    for (const auto& plugin : PluginInstaller::getPluginNames())
        EXPECT_TRUE (installedLibrary (plugin).existsAsFile()) << plugin;
    // The start records the current plugins version in the preferences.
    EXPECT_EQ (storedPluginVersion(), "4.0.3");
}

INSTANTIATE_TEST_SUITE_P (StoredVersions, AppModelPluginTest,
                          testing::Values (PluginStartCase { "Current", "4.0.3", false },
                                           PluginStartCase { "Older", "4.0.2", true },
                                           PluginStartCase { "Missing", nullptr, true }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (AppModelTest, FailedInstallationLeavesThePluginsVersionForTheNextStart)
{
    // Without the host's folder the installation cannot happen.
    ASSERT_TRUE (arenaFolder (7).deleteRecursively());

    start();

    EXPECT_TRUE (ui->messages.empty()) << "a reinstall without an Arena folder is silent";
    const auto preferences = FileLess::readPreferences();
    // No version is recorded, so the next start tries the installation again.
    EXPECT_TRUE (preferences == nullptr || preferences->getChildByName ("plugins") == nullptr);
}
} // namespace

//==============================================================================
namespace
{
// How the setup reaches the model after a start without one.
enum class Arrival
{
    nextStart,
    watcher,
    watcherPresetLater,
    relink
};

struct ArrivalCase
{
    const char* name;
    Arrival arrival;
};

/** A first start before Arena has ever run, then Arena writes its setup. */
class SetupAfterAStartWithoutOne : public AppModelTest, public testing::WithParamInterface<ArrivalCase>
{
protected:
    /** Starts without an Arena folder as a user who installs before running Arena does: the
        views panel reads the views, the user adds one, and the show is saved. */
    void startBeforeArenaHasRun()
    {
        // Removes the host's folder, so the start finds no setup and the document has no screens.
        ASSERT_TRUE (arenaFolder (7).deleteRecursively());
        start();
        ASSERT_TRUE (model->screens.getScreens().isEmpty());
        // A view added by the user before any setup exists; its slice selection stays empty.
        model->views.addView (false);
        ASSERT_TRUE (pumpMessagesUntil ([this] { return model->dataManager.isSaved(); }, 3000));
    }

    static void arenaWrites (const juce::String& folder)
    {
        const auto show = juce::File (VANTOR_TEST_FIXTURES).getChildFile ("vantor-show");
        // Copies one subfolder of the fixture into the host's folder, so the two subfolders can
        // arrive at different times.
        ASSERT_TRUE (show.getChildFile (folder).copyDirectoryTo (arenaFolder (7).getChildFile (folder)));
    }

    bool waitForTheWatcher (const std::function<bool()>& done)
    {
        // Three poll intervals of the setup watcher.
        return pumpMessagesUntil (done, OutputSetupWatcher::pollIntervalMs * 3);
    }

    /** The "uniqueId"s of the document's screens, or of all their slices, in setup order. */
    juce::Array<juce::int64> setupIds (bool slices)
    {
        // Screens in setup order, each followed by its slices when slices are asked for.
        juce::Array<juce::int64> ids;
        for (const auto& screen : model->screens.getScreens())
        {
            if (! slices)
                ids.add (screen.uniqueId);
            for (const auto& slice : screen.slices)
                if (slices)
                    ids.add (slice.uniqueId);
        }
        return ids;
    }

    /** The number of slices each view of "views.dat" lists, in view order. */
    static juce::Array<int> slicesPerViewInViewsFile()
    {
        // Reads views.dat and counts each view's children.
        const auto views = BoundedValueTreeReader::readFile (FileLess::getPreferencesFile().getParentDirectory().getChildFile ("views.dat"));
        juce::Array<int> counts;
        for (const auto& view : views)
            counts.add (view.getNumChildren());
        return counts;
    }
};

const ArrivalCase arrivalCases[] {
    { "AtTheNextStart", Arrival::nextStart },
    { "ThroughTheWatcher", Arrival::watcher },
    { "ThroughTheWatcherWithThePresetWrittenLater", Arrival::watcherPresetLater },
    { "ThroughRelink", Arrival::relink },
};
} // namespace

TEST_P (SetupAfterAStartWithoutOne, IsShownAsIfItHadBeenThereAtTheFirstStart)
{
    startBeforeArenaHasRun();
    if (GetParam().arrival == Arrival::watcherPresetLater)
    {
        // Arena names its preset before it has written it: the watcher turns to the preset.
        arenaWrites ("Preferences");
        // The preferences name the preset before it exists, and the watcher already links the
        // document to it.
        ASSERT_TRUE (waitForTheWatcher ([this] { return storedSetupPath() == presetFile ("Small Show").getFullPathName(); }));
        arenaWrites ("Presets");
    }
    else
    {
        arenaWrites ("Presets");
        arenaWrites ("Preferences");
    }
    switch (GetParam().arrival)
    {
        case Arrival::nextStart:
            // The next start finds the setup that has since been written.
            model.reset();
            start();
            break;
        case Arrival::watcher:
        case Arrival::watcherPresetLater:
            ASSERT_TRUE (waitForTheWatcher ([this] { return ! model->screens.getScreens().isEmpty(); }));
            break;
        case Arrival::relink:
            model->relinkOutputSetup();
            break;
    }

    ASSERT_EQ (documentSliceIds(), "11,12,13,14");
    const auto viewIds = model->views.getViewIds();
    ASSERT_EQ (viewIds.size(), 2);
    // The first view lists every screen and every slice of the setup, in setup order.
    const auto all = model->views.getView (viewIds[0]);
    EXPECT_EQ (all.screens, setupIds (false));
    EXPECT_EQ (all.slices, setupIds (true));
    // The view added before follows the import's rules: it gains the new screens and keeps its
    // own (empty) slice selection.
    const auto added = model->views.getView (viewIds[1]);
    // The added view gets the new screens but keeps its empty slice selection.
    EXPECT_EQ (added.screens, setupIds (false));
    EXPECT_TRUE (added.slices.isEmpty());

    model->views.showView (viewIds[0], true);
    EXPECT_EQ (model->views.getVisibleSlices().size(), 4);
    model->dataManager.waitForExchangeFiles();
    // views.dat holds the first view's 4 slices and none for the added view.
    EXPECT_EQ (slicesPerViewInViewsFile(), juce::Array<int> ({ 4, 0 }));

    // The plugins came with Arena's folder, as they do at a start that finds it.
    for (const auto& plugin : PluginInstaller::getPluginNames())
        EXPECT_TRUE (installedLibrary (plugin).existsAsFile()) << plugin;
    // The plugins are installed once the host's folder exists, as at a start that finds it.
    EXPECT_EQ (storedPluginVersion(), "4.0.3");
}

INSTANTIATE_TEST_SUITE_P (AppModel, SetupAfterAStartWithoutOne, testing::ValuesIn (arrivalCases),
                          [] (const testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

TEST_F (SetupAfterAStartWithoutOne, RelinkBeforeArenaHasRunOnlySaysWhereItLooked)
{
    startBeforeArenaHasRun();

    // The only effect of a relink before the host has run is a message.
    model->relinkOutputSetup();

    ASSERT_EQ (ui->messages.size(), 1u);
    EXPECT_TRUE (ui->messages[0].text.startsWith ("No output setup")) << ui->messages[0].text;
    // Nothing is installed and no folder is made.
    EXPECT_FALSE (arenaFolder (7).exists()) << "nothing is installed before Arena has made its folder";
}

TEST_F (SetupAfterAStartWithoutOne, RelinkShowsAShowSavedWithAFirstViewListingNothing)
{
    start();
    // As earlier versions saved a show whose setup arrived after its first start.
    const auto all = model->views.getViewIds()[0];
    // An empty first view, saved as the show stands.
    model->views.setVisibleItems (all, {}, {});
    ASSERT_TRUE (pumpMessagesUntil ([this] { return model->dataManager.isSaved(); }, 3000));
    model.reset();
    start();
    // A start keeps the saved empty view rather than filling it.
    ASSERT_TRUE (model->views.getVisibleSlices().isEmpty()) << "a start leaves the show as it was saved";

    model->relinkOutputSetup();

    const auto first = model->views.getView (all);
    EXPECT_EQ (first.screens, setupIds (false));
    EXPECT_EQ (first.slices, setupIds (true));
    // A relink fills the first view with the setup's screens and slices.
    EXPECT_EQ (model->views.getVisibleSlices().size(), 4);
}

//==============================================================================
namespace
{
// Just over the size read in the background: one screen of generated slices.
constexpr int largeSetupSlices = 3500;

class LargeSetupTest : public AppModelTest
{
protected:
    /** Makes Arena use a generated setup too large to be read at once. */
    static juce::File useLargePreset()
    {
        // Writes one screen of generated slices and points the preferences at the preset.
        const auto preset = presetFile ("Large");
        EXPECT_TRUE (preset.replaceWithText (GeneratedSetup::makeText (1, largeSetupSlices)));
        // Larger than the limit above which the setup is read in the background.
        EXPECT_GT (preset.getSize(), AppModel::backgroundImportBytes);
        const auto preferences = arenaFolder (7).getChildFile ("Preferences/AdvancedOutput.xml");
        rewritePreset (preferences, [] (juce::XmlElement& xml) { xml.setAttribute ("presetFile", "Large"); });
        return preset;
    }

    /** Runs the message loop until the background read has ended and what it read is taken. */
    bool waitForImport()
    {
        // Up to a minute for the background read and its takeover.
        return pumpMessagesUntil ([this] { return ! model->isImporting(); }, 60000);
    }

    int documentSliceCount()
    {
        int count = 0;
        for (const auto& screen : model->screens.getScreens())
            count += screen.slices.size();
        return count;
    }

    /** "slices.dat", "views.dat", the visible slices and the grid after the import, against
        what the document's screens give; the first view shows them all. */
    void expectWhatTheDocumentGives()
    {
        model->dataManager.waitForExchangeFiles();
        juce::MemoryBlock written;
        ASSERT_TRUE (FileLess::getPreferencesFile().getParentDirectory().getChildFile ("slices.dat").loadFileAsData (written));
        // slices.dat matches the document's own serialisation byte for byte.
        EXPECT_EQ (written, model->dataManager.serialiseSlicesFile());

        Screen visible, everySlice;
        visible.slices = model->views.getVisibleSlices();
        for (const auto& screen : model->screens.getScreens())
            everySlice.slices.addArray (screen.slices);
        // The visible slices are every slice of the document.
        EXPECT_EQ (test::exactForm (visible), test::exactForm (everySlice));

        const auto views = BoundedValueTreeReader::readFile (FileLess::getPreferencesFile().getParentDirectory().getChildFile ("views.dat"));
        // views.dat is the tree made from the document's views and screens.
        EXPECT_TRUE (views.isEquivalentTo (ViewsExchange::createTree (model->dataManager.getOrCreateChild (DocumentIds::views),
                                                                      model->dataManager.getOrCreateChild (DocumentIds::screens))));

        // A grid built afresh from the visible slices with the same snap must match the model's
        // grid.
        FactoryGrid derived (model->grid.getFactoryGrid().getSnap());
        derived.setSlices (visible.slices);
        const auto& grid = model->grid.getFactoryGrid();
        EXPECT_EQ (grid.getBorders().x, derived.getBorders().x);
        EXPECT_EQ (grid.getBorders().y, derived.getBorders().y);
        EXPECT_EQ (grid.getColumns(), derived.getColumns());
        EXPECT_EQ (grid.getRows(), derived.getRows());
        EXPECT_TRUE (grid.getCells() == derived.getCells());
    }

    /** Starts on the small show and relinks to the large setup; the read is under way. */
    void relinkToLargeSetup()
    {
        start();
        // The watcher would see the preferences changed below and ask again; these tests ask.
        model->outputSetupWatcher.onChange = nullptr;
        // A step listing 12, to show what the relink does to steps.
        model->steps.setActiveStepSliceIds ({ 12 });
        useLargePreset();
        takeLog();
        model->relinkOutputSetup();
        // The relink only starts the background read; the document is unchanged until it ends.
        ASSERT_TRUE (model->isImporting());
        // Waits until the progress dialog is up.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ui->progressShown; }, 60000));
    }
};
} // namespace

TEST_F (LargeSetupTest, StartUpReadsItUnderTheProgressDialogAndTakesItWhenRead)
{
    const auto preset = useLargePreset();
    start();

    // The document is in use, without screens, while the setup is read; the dialog comes
    // with the read's first report.
    EXPECT_TRUE (model->isImporting());
    EXPECT_FALSE (ui->progressShown);
    EXPECT_EQ (documentSliceCount(), 0);
    EXPECT_TRUE (takeLog().endsWith (initialised));
    // Waits for the read's first progress report.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! ui->progress.isEmpty(); }, 60000));

    ASSERT_TRUE (waitForImport());
    // The dialog is hidden once the read's result is taken.
    EXPECT_FALSE (ui->progressShown);
    ASSERT_FALSE (ui->progress.isEmpty());
    EXPECT_TRUE (ui->progress[0].startsWith ("Reading the output setup ...")) << ui->progress[0];
    EXPECT_EQ (documentSliceCount(), largeSetupSlices);
    // The first view shows the whole setup: all 3500 slices on one screen.
    EXPECT_EQ (model->views.getActiveView().slices.size(), largeSetupSlices) << "the first view shows the whole setup";
    EXPECT_EQ (model->views.getActiveView().screens.size(), 1);
    EXPECT_EQ (storedSetupPath(), preset.getFullPathName());
    EXPECT_TRUE (takeLog().endsWith (initialised));
    // The watcher follows the large preset after the import.
    EXPECT_TRUE (model->outputSetupWatcher.getWatchedFiles().contains (preset));

    model->dataManager.waitForExchangeFiles();
    const auto slices = FileLess::getPreferencesFile().getParentDirectory().getChildFile ("slices.dat");
    EXPECT_EQ (BoundedValueTreeReader::readFile (slices).getNumChildren(), largeSetupSlices);
    expectWhatTheDocumentGives();
}

TEST_F (LargeSetupTest, RelinkTakesItWithTheUsualChecksOnceRead)
{
    relinkToLargeSetup();
    // Nothing changes before the read is done.
    EXPECT_EQ (documentSliceIds(), "11,12,13,14");

    ASSERT_TRUE (waitForImport());
    EXPECT_FALSE (ui->progressShown);
    EXPECT_EQ (documentSliceCount(), largeSetupSlices);
    // The step that listed 12 no longer lists anything, and the relink clears the undo history.
    EXPECT_EQ (steppedSliceIds(), "");
    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_TRUE (takeLog().endsWith (initialised));
    expectWhatTheDocumentGives();
}

TEST_F (LargeSetupTest, CancelLeavesTheShowAsItWas)
{
    relinkToLargeSetup();
    const auto storedBefore = storedSetupPath();

    // Cancelling the dialog ends the read.
    ui->pressProgressCancel();
    ASSERT_TRUE (waitForImport());

    EXPECT_EQ (documentSliceIds(), "11,12,13,14");
    EXPECT_EQ (steppedSliceIds(), "12");
    EXPECT_EQ (storedSetupPath(), storedBefore);
    // Cancelling leaves the document, link, steps and history as they were, tells no panel and
    // shows no message.
    EXPECT_TRUE (undoManager().canUndo());
    EXPECT_EQ (takeLog(), "");
    EXPECT_TRUE (ui->messages.empty());
}

// Arena is switched back to the small show, changed, while the large setup is read: only the
// newest setup is taken, once.
TEST_F (LargeSetupTest, AnImportAskedForDuringTheReadIsTheOneTaken)
{
    relinkToLargeSetup();
    // Points the host at a changed small show while the large setup is still being read.
    switchPreset ("Small Show Again", [] (juce::XmlElement& setup) { removeSlice (setup, "12"); });
    model->importOutputSetup (false);
    // The new request does not end the ongoing import at once.
    EXPECT_TRUE (model->isImporting());

    ASSERT_TRUE (waitForImport());
    EXPECT_FALSE (ui->progressShown);
    EXPECT_EQ (documentSliceIds(), "11,13,14");
    EXPECT_EQ (storedSetupPath(), presetFile ("Small Show Again").getFullPathName());
    const auto hooks = juce::StringArray::fromTokens (takeLog(), false);
    // The newer setup is taken and panels are fitted only once.
    EXPECT_EQ (std::count (hooks.begin(), hooks.end(), "b.zoomToFit"), 1) << hooks.joinIntoString (" ");
}

TEST_F (LargeSetupTest, LoadDuringTheReadAbandonsIt)
{
    relinkToLargeSetup();
    juce::XmlElement project ("Vantor");
    project.setAttribute ("version", "4.0.3");
    project.createNewChildElement ("sequences")->createNewChildElement ("sequence")->setAttribute ("name", "Loaded");
    const auto file = home.getHome().getChildFile ("Gig.xml");
    ASSERT_TRUE (file.replaceWithText (project.toString()));
    ui->answer = file;
    // Loading while the large read is under way.
    model->load();
    ASSERT_TRUE (waitForImport());

    // The loaded document had no screens, so it took the default setup, the large one, itself.
    EXPECT_EQ (model->sequences.getActiveSequenceName(), "Loaded");
    // The loaded project had no screens, so it took the default setup: the large preset.
    EXPECT_EQ (documentSliceCount(), largeSetupSlices);
    EXPECT_FALSE (ui->progressShown);
}

TEST_F (LargeSetupTest, AModelDestroyedDuringTheReadLeavesNothingBehind)
{
    relinkToLargeSetup();
    // Destroying the model while the read runs.
    model.reset();
    // Pumps messages so anything the read leaves behind has a chance to run; the test passes if
    // nothing fails or crashes.
    pumpMessagesFor (200);
    SUCCEED();
}
