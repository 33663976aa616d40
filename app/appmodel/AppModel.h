#pragma once

#include "achievements/AchievementManager.h"
#include "AppEnvironment.h"
#include "OutputSetupImportThread.h"
#include "model/DataManager.h"
#include "model/GridManager.h"
#include "model/IdLookup.h"
#include "model/OneShotTimer.h"
#include "model/PanelList.h"
#include "model/ScreenManager.h"
#include "model/SequenceManager.h"
#include "model/StepManager.h"
#include "model/ViewManager.h"
#include "model/ZoomManager.h"
#include "setup/OutputSetupWatcher.h"
#include "update/Updater.h"

#include <optional>

namespace vantor
{
/** The one object through which the interface reaches the show document. It owns the document
    (its DataManager), the parts that edit it, the achievements, the registered panels and the
    watcher of the media server's output setup and an updater, and it performs the document-wide operations:
    bringing a document into use, importing the output setup, refreshing after undo or redo, and
    New, Load and Save As.

    Construction is the program's model start-up: it opens the last used document, removes the
    temporary files that writes of earlier runs left when they were cut short, installs the
    plugins into the media server (when Arena has not made its folder yet, the first import that
    finds it does), wires the callbacks and schedules the automatic update check and the notice
    of a last used document that could not be read for when the message loop runs; the owner
    then registers its panels and calls initialiseDocument. The parts are
    public members: panels call them directly. Message thread only. */
class AppModel
{
public:
    explicit AppModel (AppEnvironment environment = {});
    ~AppModel();

    /** Brings the current document into use: imports the default output setup when the document
        has no screens, watches the setup, rebuilds the active sequence's grid, writes the three
        exchange files (unless they are held, see DataManager), marks the document changed and
        tells every panel; once all of them have taken the new screens, asks them to fit the
        canvas. An import under way for the document used before is abandoned. A large default
        setup is read in the background (see importOutputSetup): the document is in use without
        screens until it lands. */
    void initialiseDocument();

    /** Re-reads the output setup Arena uses into the document. Without `force` a setup file other
        than the stored one is taken only when it shares a screen with the document, or when the
        document has none (it takes whatever setup Arena uses, as a start does). A setup that
        cannot be read changes nothing. A setup without screens does not empty a document that has
        screens: without `force` nothing changes, with it the user is asked first. An import is
        not undoable, and it clears the undo history: older transactions may refer to slices that
        no longer exist.

        A setup file larger than backgroundImportBytes is read on a thread of its own under the
        progress dialog, and taken (with the checks above, against the document as it is then)
        when the read is done; its " Cancel" abandons the import. An import asked for while a
        read runs stops that read and follows it, so the newest request is the one taken. */
    void importOutputSetup (bool force);

    /** Whether an output setup is being read in the background. */
    bool isImporting() const noexcept { return importThread != nullptr; }

    /** Setup files up to this size are imported at once, on the message thread: even the
        largest of them takes well under a second, and the start-up and every import of an
        ordinary show stay synchronous and predictable. Beyond it, parsing alone freezes the
        window for longer than a user waits without a sign. */
    static constexpr juce::int64 backgroundImportBytes = 4 * 1024 * 1024;

    /** Imports the output setup Arena uses whatever file it is. The undo history is cleared only
        when the setup was taken. */
    void relinkOutputSetup();

    /** Tells every panel that everything changed and rewrites the exchange files, after a
        change of the user's (an undo or a redo). */
    void refreshAll();

    /** One step back or forward in the undo history; refreshes everything when it moved. */
    void undo();
    void redo();

    /** The File panel's New, Load and Save As. New and Load leave the document only once its
        edits are safe (see FileLess::whenEditsAreSafe); New starts the new show in a scratch
        file that holds no show of the user's, so the one left behind keeps its file (see
        FileLess::newDocument). */
    void newDocument();
    void load();
    void saveAs();

    /** Registers a panel (once) and gives it this model; panels are never removed. */
    void addUpdateableComponent (UpdateableComponent* panel);

    /** Tells every panel the document's name and whether it is saved. */
    void notifySavedStateChanged (bool saved);

    /** The messages and file choosers the model and its panels use. */
    UiBehaviour& getUiBehaviour() const noexcept { return *ui; }

private:
    // Taken first: the files this run writes are all newer.
    juce::Time startedAt;
    // Built first after it: the parts below are given it.
    std::shared_ptr<UiBehaviour> ui;

public:
    DataManager dataManager;
    StepManager steps;
    SequenceManager sequences;
    ScreenManager screens;
    GridManager grid;
    ZoomManager zoom;
    ViewManager views;
    AchievementManager achievements;
    PanelList updateableComponents;
    OutputSetupWatcher outputSetupWatcher;
    Updater updater;

private:
    OneShotTimer automaticUpdateCheck;
    OneShotTimer unreadableStartFileNotice;
    PluginArchive pluginArchive;
    PluginRemovalWait pluginRemovalWait;
    // Whether the start found no Arena folder to install the plugins into.
    bool pluginsAwaitArenaFolder = false;

    /** What an import was asked for; an import into a document without screens takes the
        default setup whatever it holds. */
    struct ImportRequest
    {
        bool force = false;
        bool emptyingConfirmed = false;
        bool intoEmptyDocument = false;

        // One request standing for two: what either was allowed to do.
        ImportRequest mergedWith (const ImportRequest& other) const;
    };

    // The background read under way, what it was asked for (empty once abandoned) and the
    // request that follows it.
    std::unique_ptr<OutputSetupImportThread> importThread;
    juce::File importFile;
    std::optional<ImportRequest> importRequest, nextImport;
    bool showingImportProgress = false;
    // The screens' revision "slices.dat" was last written for.
    std::optional<juce::uint64> slicesFileRevision;

    // initialiseDocument without abandoning an import: the one that lands calls it. The change
    // it makes is the user's when the user asked for it (a relink), else the program's.
    void useDocument (DataManager::ChangeOrigin origin);
    juce::File importDefaultSetup (juce::ValueTree screensNode);
    void importOutputSetup (bool force, bool emptyingConfirmed);
    void requestImport (const ImportRequest& request);
    juce::File getSetupFileFor (const ImportRequest& request);
    void startImportThread (const ImportRequest& request, const juce::File& setupFile);
    void showImportProgress (float fraction);
    void importThreadFinished (OutputSetupContent content);
    void cancelImport();
    void hideImportProgress();
    void takeSetup (const ImportRequest& request, const juce::File& setupFile, OutputSetupContent& content);
    // Relink of a setup without screens: empties the show only when the user says so.
    void askBeforeEmptying (const juce::File& setupFile);
    void replaceScreens (juce::ValueTree screensNode, OutputSetupContent& content, const juce::File& setupFile);
    void dropVanishedSlices (const IdLookup& sliceIds);
    /** Puts the setup into the document and into use, with what the background read made
        beside it for the first reads and writes that follow. */
    void adoptSetup (juce::ValueTree screensNode, OutputSetupContent& content, const juce::File& setupFile);
    /** adoptSetup for a document without screens, whose views have not seen any setup. */
    void adoptIntoEmptyDocument (juce::ValueTree screensNode, OutputSetupContent& content, const juce::File& setupFile);
    /** Drops a setup read in the background, taken or not, without freeing it in this turn. */
    void releaseLater (OutputSetupContent content);
    void removeStaleTemporaryFiles();
    void installPlugins();
    // The plugins of a start that found no Arena folder, once it is there.
    void installPluginsOnceArenaIsThere();
    // Takes the store's document into use from its first sequence and step, with no history.
    void startDocument();
    // A document-wide change touches every exchange file, not only the one an edit would.
    void rewriteExchangeFiles (DataManager::ChangeOrigin origin);
    void writeSlicesFileIfScreensChanged();
    void clearUndoHistory();

    JUCE_DECLARE_WEAK_REFERENCEABLE (AppModel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppModel)
};
} // namespace vantor
