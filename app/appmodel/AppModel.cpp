#include "AppModel.h"

#include "installer/PluginInstaller.h"
#include "io/AtomicFileWriter.h"
#include "io/TextNumbers.h"
#include "keys/DocumentIds.h"
#include "setup/MissingOutputSetup.h"
#include "setup/OutputSetupReader.h"

#include <utility>

namespace vantor
{
namespace
{
/** Whether any screen of the setup has the "uniqueId" of a screen the document holds. */
bool sharesScreen (const juce::ValueTree& screensNode, const juce::Array<Screen>& setupScreens)
{
    IdLookup documentIds;
    for (const auto& screen : screensNode)
        documentIds.insert ((juce::int64) screen[DocumentIds::uniqueId]);

    for (const auto& screen : setupScreens)
        if (documentIds.contains (screen.uniqueId))
            return true;
    return false;
}

/** What taking a setup without screens would remove, for the question before it is taken:
    "2 screens with 4 slices and clear the lit slices of 3 steps in 1 sequence". */
juce::String describeEmptyingLoss (const juce::ValueTree& screensNode, const juce::ValueTree& sequencesNode)
{
    int slices = 0;
    for (const auto& screen : screensNode)
        slices += screen.getNumChildren();

    int litSteps = 0, sequencesWithLitSteps = 0;
    for (const auto& sequence : sequencesNode)
    {
        const int before = litSteps;
        for (const auto& step : sequence.getChildWithName (DocumentIds::steps))
            litSteps += step.getNumChildren() > 0 ? 1 : 0;
        sequencesWithLitSteps += litSteps > before ? 1 : 0;
    }

    const auto count = [] (int number, const juce::String& singular)
    {
        return TextNumbers::withThousandsSeparators (number) + " " + singular + (number == 1 ? "" : "s");
    };
    auto loss = count (screensNode.getNumChildren(), "screen") + " with " + count (slices, "slice");
    if (litSteps > 0)
        loss << " and clear the lit slices of " << count (litSteps, "step") << " in "
             << count (sequencesWithLitSteps, "sequence");
    return loss;
}

/** Puts the setup's screens into the document and records where they came from; hands over the
    screens as the document now reads. */
juce::Array<Screen> appendSetup (juce::ValueTree screensNode, OutputSetupContent& content, const juce::File& setupFile)
{
    for (const auto& screen : content.screenTrees)
        screensNode.appendChild (screen, nullptr);

    screensNode.setProperty (DocumentIds::assFile, setupFile.getFullPathName(), nullptr);
    screensNode.setProperty (DocumentIds::x, content.compositionSize.x, nullptr);
    screensNode.setProperty (DocumentIds::y, content.compositionSize.y, nullptr);
    return std::move (content.storedScreens);
}

/** Whether Arena's own folder is there: where the plugins go and its setup comes from. */
bool arenaFolderExists()
{
    const auto arena = getArenaFolder (7);
    return arena != juce::File() && arena.isDirectory();
}

/** What to watch for a setup: the file itself, or, while Arena names none, the preferences file
    in which it will name the setup it uses once it has run. */
juce::File fileToWatchFor (const juce::File& setupFile)
{
    const auto arena = getArenaFolder (7);
    if (setupFile != juce::File() || arena == juce::File())
        return setupFile;
    return arena.getChildFile ("Preferences/AdvancedOutput.xml");
}

/** The Arena version whose setup a document stored at `storedPath` follows. */
int arenaVersionFor (const juce::String& storedPath)
{
    return storedPath.contains ("Resolume Arena 6") ? 6 : 7;
}

/** Why a forced import took nothing: where the setup is missing when it is, else the file that
    would not parse. */
juce::String describeUnreadableSetup (const juce::File& arenaFolder, const juce::File& setupFile)
{
    const auto missing = describeMissingOutputSetup (arenaFolder);
    return missing.isNotEmpty() ? missing : "I couldn't read the output setup in " + setupFile.getFullPathName() + ".";
}
} // namespace

AppModel::AppModel (AppEnvironment environment)
    : startedAt (juce::Time::getCurrentTime()),
      ui (environment.ui != nullptr ? std::move (environment.ui) : std::make_shared<UiBehaviour>()),
      dataManager (&achievements),
      steps (&dataManager, &updateableComponents, &achievements),
      sequences (&dataManager, &updateableComponents, &achievements),
      screens (&dataManager, &updateableComponents, &achievements),
      grid (&dataManager, &updateableComponents, &views, &steps),
      zoom (&updateableComponents),
      views (&dataManager, &screens, &updateableComponents),
      achievements (*ui),
      updater (ui, environment.updateServer, environment.installerLauncher),
      pluginArchive (environment.plugins),
      pluginRemovalWait (environment.pluginRemovalWait)
{
    dataManager.setUiBehaviour (ui);
    removeStaleTemporaryFiles();
    installPlugins();

    // Set last, so that the store's start-up notifies nobody and no import starts before the
    // document is in use.
    outputSetupWatcher.onChange = [this] { importOutputSetup (false); };
    // Runs once the message loop runs; a model destroyed before then never checks.
    automaticUpdateCheck.start (1, [this] { updater.checkForUpdates (true); });
    // Over the main window, once that is on screen.
    unreadableStartFileNotice.start (1, [this] { dataManager.tellUnreadableStartFile(); });
    dataManager.onSavedStateChanged = [this] (bool saved) { notifySavedStateChanged (saved); };
}

AppModel::~AppModel()
{
    // The dialog goes with the windows. A read under way is stopped and waited for: its
    // callbacks name this model.
    hideImportProgress();
    importThread.reset();
    // The panels and parts go before the store; nothing may call back into them meanwhile.
    outputSetupWatcher.onChange = nullptr;
    dataManager.onSavedStateChanged = nullptr;
}

void AppModel::removeStaleTemporaryFiles()
{
    // A write cut short by a crash or a kill leaves its temporary file beside its target; every
    // write of this run makes its own after the start, and removes it when it ends.
    juce::Array<juce::File> folders { FileLess::getAppFolder(), FileLess::getPreferencesFile().getParentDirectory(),
                                      getAchievementsFile().getParentDirectory() };
    folders.addIfNotAlreadyThere (dataManager.getFile().getParentDirectory());
    for (const auto& folder : folders)
        AtomicFileWriter::removeStaleTemporaryFiles (folder, startedAt);
}

void AppModel::installPlugins()
{
    PluginInstaller installer (*ui, pluginArchive, pluginRemovalWait);
    const auto& names = PluginInstaller::getPluginNames();
    const bool outdated = FileLess::isPluginVersionOutdated();
    const bool installed = outdated ? installer.reinstallPlugins (names) : installer.installMissingPlugins (names);

    // Recording the version it already holds would only rewrite the preferences at every start.
    if (installed && outdated)
        FileLess::storePluginVersion();

    // Arena makes its folder when it first runs, often after this program was started: the
    // plugins follow as soon as an import finds the folder, not only at the next start.
    pluginsAwaitArenaFolder = ! installed && ! arenaFolderExists();
}

void AppModel::installPluginsOnceArenaIsThere()
{
    if (pluginsAwaitArenaFolder && arenaFolderExists())
        installPlugins();
}

//==============================================================================
void AppModel::initialiseDocument()
{
    // What a read under way was for belongs to the document used before.
    cancelImport();
    useDocument (DataManager::ChangeOrigin::program);
}

void AppModel::useDocument (DataManager::ChangeOrigin origin)
{
    auto screensNode = dataManager.getOrCreateChild (DocumentIds::screens);
    const auto setupFile = screensNode.getNumChildren() > 0 ? screens.getOutputSetupFile()
                                                            : importDefaultSetup (screensNode);
    outputSetupWatcher.watch (fileToWatchFor (setupFile));
    grid.resetGrid();
    // Held exchange files wait for the user's first edit; the document is saved as always.
    if (dataManager.areExchangeFilesHeld())
        dataManager.markUnsaved();
    else
        rewriteExchangeFiles (origin);

    notifyPanels (&updateableComponents, { &UpdateableComponent::screensChanged,
                                           &UpdateableComponent::stepsChanged,
                                           &UpdateableComponent::viewsChanged });
    // Only once every panel has taken the new screens does the canvas have the composition's
    // size to fit: the panel that fits it is registered before the one that sizes it.
    zoom.zoomToFit();
}

juce::File AppModel::importDefaultSetup (juce::ValueTree screensNode)
{
    const ImportRequest request { false, false, true };
    const auto setupFile = getSetupFileFor (request);
    // A large setup lands later; the document is in use without screens meanwhile.
    if (setupFile.getSize() > backgroundImportBytes)
        requestImport (request);
    else
    {
        auto content = OutputSetupContent::read (setupFile);
        adoptIntoEmptyDocument (screensNode, content, setupFile);
    }
    return setupFile;
}

void AppModel::importOutputSetup (bool force)
{
    importOutputSetup (force, false);
}

void AppModel::importOutputSetup (bool force, bool emptyingConfirmed)
{
    installPluginsOnceArenaIsThere();
    // A document without screens has nothing to lose: it takes whatever setup Arena uses, as the
    // next start would. Relink still says why when there is none.
    const bool intoEmptyDocument = ! force && dataManager.getOrCreateChild (DocumentIds::screens).getNumChildren() == 0;
    requestImport ({ force, emptyingConfirmed, intoEmptyDocument });
}

AppModel::ImportRequest AppModel::ImportRequest::mergedWith (const ImportRequest& other) const
{
    return { force || other.force, emptyingConfirmed || other.emptyingConfirmed,
             intoEmptyDocument || other.intoEmptyDocument };
}

void AppModel::requestImport (const ImportRequest& request)
{
    if (importThread != nullptr)
    {
        // The file has changed again, or the user asked anew: what the read under way would
        // bring is already old. It stops, and this request runs after it, never beside it.
        nextImport = nextImport.value_or (importRequest.value_or (ImportRequest {})).mergedWith (request);
        importRequest.reset();
        importThread->cancel();
        return;
    }

    const auto setupFile = getSetupFileFor (request);
    if (setupFile.getSize() > backgroundImportBytes)
        startImportThread (request, setupFile);
    else
    {
        auto content = OutputSetupContent::read (setupFile);
        takeSetup (request, setupFile, content);
    }
}

juce::File AppModel::getSetupFileFor (const ImportRequest& request)
{
    const auto storedPath = dataManager.getOrCreateChild (DocumentIds::screens)[DocumentIds::assFile].toString();
    return findOutputSetupFile (getArenaFolder (request.intoEmptyDocument ? 7 : arenaVersionFor (storedPath)));
}

void AppModel::startImportThread (const ImportRequest& request, const juce::File& setupFile)
{
    importRequest = request;
    importFile = setupFile;
    importThread = std::make_unique<OutputSetupImportThread> (
        setupFile, grid.getFactoryGrid().getSnap(),
        [this] (float fraction) { showImportProgress (fraction); },
        [this] (OutputSetupContent content) { importThreadFinished (std::move (content)); });
}

void AppModel::showImportProgress (float fraction)
{
    // The read's reports arrive only once the message loop runs, so at start-up the dialog
    // comes over the finished main window. A read already abandoned shows nothing more.
    if (! importRequest.has_value())
        return;

    if (! std::exchange (showingImportProgress, true))
    {
        ui->showProgress ([weakThis = juce::WeakReference<AppModel> (this)] (int end)
        {
            constexpr int cancelledByUser = 0;
            if (auto* model = weakThis.get(); model != nullptr && end == cancelledByUser)
            {
                model->showingImportProgress = false;
                model->cancelImport();
            }
        });
    }
    ui->updateProgress ("Reading the output setup ...", fraction);
}

void AppModel::importThreadFinished (OutputSetupContent content)
{
    // The thread has posted its last call; it ends with this function.
    const auto finished = std::move (importThread);
    const auto request = std::exchange (importRequest, std::nullopt);
    if (const auto next = std::exchange (nextImport, std::nullopt))
        requestImport (*next);
    else if (request.has_value())
        takeSetup (*request, importFile, content);
    else
        hideImportProgress();
    releaseLater (std::move (content));
}

void AppModel::releaseLater (OutputSetupContent content)
{
    // What was taken is in the document now and only loses a reference here. The trees of a
    // large setup that was not taken are freed a piece at a time, everything else off the
    // message thread.
    auto& release = dataManager.getBackgroundRelease();
    for (auto& tree : content.screenTrees)
        dataManager.getTreeRelease().release (std::move (tree));
    release.release (std::make_shared<const juce::Array<Screen>> (std::move (content.screens)));
    release.release (std::make_shared<const juce::Array<Screen>> (std::move (content.storedScreens)));
    release.release (std::move (content.storedSlices));
    release.release (std::move (content.derivedGrid));
    // Items left over are leaves that nothing else holds: no listener hears them go.
    release.release (std::make_shared<const SliceItems> (std::move (content.sliceItems)));
}

void AppModel::hideImportProgress()
{
    if (std::exchange (showingImportProgress, false))
        ui->hideProgress();
}

void AppModel::cancelImport()
{
    nextImport.reset();
    importRequest.reset();
    if (importThread != nullptr)
        importThread->cancel();
}

void AppModel::takeSetup (const ImportRequest& request, const juce::File& setupFile, OutputSetupContent& content)
{
    // Before anything the import may ask.
    hideImportProgress();
    auto screensNode = dataManager.getOrCreateChild (DocumentIds::screens);
    if (request.intoEmptyDocument && screensNode.getNumChildren() == 0)
    {
        adoptIntoEmptyDocument (screensNode, content, setupFile);
        useDocument (DataManager::ChangeOrigin::program);
        return;
    }

    // Arena rewrites its setup in place, so the watcher may see it half-written: a setup that
    // does not parse is left alone, and the next change of the file tries again.
    const auto storedPath = screensNode[DocumentIds::assFile].toString();
    if (! content.readable)
    {
        if (request.force)
            ui->showMessage ("Something went wrong",
                             describeUnreadableSetup (getArenaFolder (arenaVersionFor (storedPath)), setupFile) + " Nothing was changed.",
                             { "OK" });
        return;
    }

    if (! request.force && ! setupFile.getFullPathName().equalsIgnoreCase (storedPath)
        && ! sharesScreen (screensNode, content.screens))
        return;

    // Arena saves an empty setup for a moment while a preset is rebuilt; taking it would strip
    // every lit slice from every step, past undoing. Only the user may empty the show.
    if (content.screens.isEmpty() && screensNode.getNumChildren() > 0 && ! request.emptyingConfirmed)
    {
        if (request.force)
            askBeforeEmptying (setupFile);
        return;
    }

    views.updateForNewScreens (*screens.getSharedScreens(), content.screens, &content.sliceItems);
    replaceScreens (screensNode, content, setupFile);
    // The user's relink is an edit; a setup Arena changed by itself is not.
    if (request.force)
        dataManager.stopHoldingExchangeFiles();
    useDocument (request.force ? DataManager::ChangeOrigin::user : DataManager::ChangeOrigin::program);
    countAchievementEvent (&achievements, Achievement::tweaker);

    // Slices were dropped from steps outside the undo manager, so older transactions could bring
    // back references to slices that no longer exist.
    clearUndoHistory();
}

void AppModel::askBeforeEmptying (const juce::File& setupFile)
{
    const auto loss = describeEmptyingLoss (dataManager.getOrCreateChild (DocumentIds::screens),
                                            dataManager.getOrCreateChild (DocumentIds::sequences));
    ui->showMessage ("Empty the show?",
                     "The output setup in " + setupFile.getFullPathName() + " has no screens. Taking it would remove "
                         + loss + ". This cannot be undone.",
                     { "Cancel", "Remove" },
                     [weakThis = juce::WeakReference<AppModel> (this)] (int button)
                     {
                         // The file is read again: what Arena holds now is what Relink takes.
                         if (auto* model = weakThis.get(); model != nullptr && button == 1)
                             model->importOutputSetup (true, true);
                     });
}

void AppModel::replaceScreens (juce::ValueTree screensNode, OutputSetupContent& content, const juce::File& setupFile)
{
    juce::Array<juce::ValueTree> oldScreens;
    for (const auto& screen : screensNode)
        oldScreens.add (screen);
    screensNode.removeAllChildren (nullptr);
    screensNode.removeAllProperties (nullptr);
    // Freed over the next turns of the message loop.
    for (auto& screen : oldScreens)
        dataManager.getTreeRelease().release (std::move (screen));

    adoptSetup (screensNode, content, setupFile);

    IdLookup sliceIds;
    for (const auto& screen : content.screens)
        for (const auto& slice : screen.slices)
            sliceIds.insert (slice.uniqueId);
    dropVanishedSlices (sliceIds);
}

void AppModel::adoptIntoEmptyDocument (juce::ValueTree screensNode, OutputSetupContent& content, const juce::File& setupFile)
{
    // The views may have been made while the document had no screens (and saved so, when Arena
    // had not yet written its setup at an earlier start): without this the setup would arrive
    // with every slice hidden.
    views.updateForNewScreens ({}, content.screens, &content.sliceItems);
    adoptSetup (screensNode, content, setupFile);
}

void AppModel::adoptSetup (juce::ValueTree screensNode, OutputSetupContent& content, const juce::File& setupFile)
{
    const auto adopted = screens.adoptScreens (appendSetup (screensNode, content, setupFile));
    // What the background read made beside the setup is for exactly these trees and this list,
    // now in the document unchanged.
    if (content.derivedGrid != nullptr)
        grid.offerDerivedGrid (content.storedSlices, std::move (content.derivedGrid));
    views.offerAllSlices (adopted, std::move (content.storedSlices));
    if (! content.slicesFile.isEmpty())
        dataManager.offerSlicesFile (content.screenTrees, std::move (content.slicesFile));
    if (content.setupIds.has_value())
        dataManager.offerSetupIds (content.screenTrees, std::move (*content.setupIds));
}

void AppModel::dropVanishedSlices (const IdLookup& sliceIds)
{
    for (const auto& sequence : dataManager.getOrCreateChild (DocumentIds::sequences))
    {
        for (auto step : sequence.getChildWithName (DocumentIds::steps))
        {
            for (int i = step.getNumChildren(); --i >= 0;)
                if (! sliceIds.contains ((juce::int64) step.getChild (i)[DocumentIds::uniqueId]))
                    step.removeChild (i, nullptr);
        }
    }
}

void AppModel::relinkOutputSetup()
{
    // An import clears the history itself; a setup that was not taken leaves it usable.
    importOutputSetup (true);
}

//==============================================================================
void AppModel::refreshAll()
{
    notifyPanels (&updateableComponents, { &UpdateableComponent::screensChanged,
                                           &UpdateableComponent::sequencesChanged,
                                           &UpdateableComponent::stepsChanged,
                                           &UpdateableComponent::zoomChanged,
                                           &UpdateableComponent::viewsChanged });
    rewriteExchangeFiles (DataManager::ChangeOrigin::user);
}

void AppModel::rewriteExchangeFiles (DataManager::ChangeOrigin origin)
{
    dataManager.writeSequencesFile();
    writeSlicesFileIfScreensChanged();
    dataManager.writeViewsFile();
    dataManager.documentChanged (origin);
}

void AppModel::writeSlicesFileIfScreensChanged()
{
    // Undoing or redoing any other edit leaves the screens, and so "slices.dat", as they were:
    // serialising a large setup only to find the same bytes would stall the message thread.
    const auto revision = screens.getRevision();
    if (std::exchange (slicesFileRevision, revision) != revision)
        dataManager.writeSlicesFileIfChanged();
}

void AppModel::undo()
{
    if (dataManager.getUndoManager().undo())
        refreshAll();
}

void AppModel::redo()
{
    if (dataManager.getUndoManager().redo())
        refreshAll();
}

//==============================================================================
void AppModel::newDocument()
{
    // The store runs this only while it lives, and it lives as long as this model.
    dataManager.whenEditsAreSafe ([this]
    {
        dataManager.newDocument();
        startDocument();
        countAchievementEvent (&achievements, Achievement::doubleDigits);
        countAchievementEvent (&achievements, Achievement::tripleDigits);
    });
}

void AppModel::load()
{
    dataManager.whenEditsAreSafe ([this]
    {
        dataManager.load ([weakThis = juce::WeakReference<AppModel> (this)]
        {
            if (auto* model = weakThis.get())
                model->startDocument();
        });
    });
}

void AppModel::startDocument()
{
    // The plugins follow the document the user chose.
    dataManager.stopHoldingExchangeFiles();
    dataManager.setActiveSequence (0);
    dataManager.setActiveStep (0);
    initialiseDocument();
    clearUndoHistory();
}

void AppModel::saveAs()
{
    countAchievementEvent (&achievements, Achievement::trustTheProcess);
    dataManager.saveAs ({});
}

void AppModel::clearUndoHistory()
{
    dataManager.getUndoManager().clearUndoHistory();
}

//==============================================================================
void AppModel::addUpdateableComponent (UpdateableComponent* panel)
{
    if (panel == nullptr)
        return;

    panel->model = this;
    updateableComponents.addIfNotAlreadyThere (panel);
}

void AppModel::notifySavedStateChanged (bool saved)
{
    // The name up to the last dot of the file name, or the whole name when it has no dot.
    const auto name = dataManager.getFile().getFileNameWithoutExtension();
    for (int i = 0; i < updateableComponents.size(); ++i)
        updateableComponents.getUnchecked (i)->savedStateChanged (name, saved);
}
} // namespace vantor
