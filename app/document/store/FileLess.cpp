#include "store/FileLess.h"
#include "keys/DocumentIds.h"

#include "io/AtomicFileWriter.h"
#include "store/ProgramVersion.h"
#include "io/TextNumbers.h"
#include "io/XmlFileReader.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace vantor
{
namespace
{
const juce::String rootType { "Vantor" };
constexpr int saveDelayMs = 1000;
// A tick copies for a few milliseconds and leaves the rest of the interval to the window.
constexpr double copyBudgetMs = 6.0;
constexpr int copyIntervalMs = 10;

/** The buttons of the question after a failed save, in the order they are given. */
enum FailedSaveChoice
{
    tryAgain,
    saveToAnotherFile,
    discardEdits
};

/** The buttons of the question at quitting while the preferences cannot name the saved show. */
enum UnrecordedShowChoice
{
    recordAgain,
    quitAnyway
};

const juce::String saveErrorTitle { "Oh no! Save error..." };
const juce::String saveAsTitle { "Save file as..." };
const juce::String projectExtension { ".xml" };
const juce::String projectPattern { "*" + projectExtension };

/** The project file a save chooser's answer names: a name that does not end in the project's
    extension gets it added to the whole name, dots and all ("Gig 12.05.2025" is not a ".2025"
    file), so that Load lists it. A name that ends in it, in any case, is taken as it is, as
    the Windows chooser returns it once it added the extension itself. */
juce::File withProjectExtension (const juce::File& chosen)
{
    const auto name = chosen.getFileName();
    if (name.endsWithIgnoreCase (projectExtension))
        return chosen;
    return chosen.getSiblingFile (name + projectExtension);
}

/** The scratch document's file name with this number: "NewVantorDocument.xml" for 1, then
    "NewVantorDocument 2.xml" and so on. */
juce::File getScratchFile (int number)
{
    const auto suffix = number == 1 ? juce::String() : " " + juce::String (number);
    return FileLess::getAppFolder().getChildFile ("New" + rootType + "Document" + suffix + projectExtension);
}

/** Whether the text holds the start of a project without its end, as a write that ran out of
    room leaves it: the root's start tag is there (or begins), but the root is never closed. */
bool looksCutShort (const juce::String& text)
{
    const auto start = text.indexOf ("<" + rootType);
    if (start < 0 || text.contains ("</" + rootType + ">"))
        return false;
    const auto tagEnd = text.indexOfChar (start, '>');
    return tagEnd < 0 || text[tagEnd - 1] != '/';
}

/** Why a file that holds something does not parse: the system's reason when it cannot be read,
    else what its text looks like. Read again only here, on the rare way to this message. */
juce::String describeUnparsableProject (const juce::File& file)
{
    juce::FileInputStream in (file);
    juce::MemoryBlock bytes;
    if (in.openedOk())
        in.readIntoMemoryBlock (bytes);
    if (in.getStatus().failed())
        return "it can't be read (" + in.getStatus().getErrorMessage() + ")";

    const auto text = juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize()));
    return looksCutShort (text) ? "it ends in the middle of the document, as if it was cut short"
                                : "it isn't valid XML";
}

juce::File getVertsFile()
{
    return FileLess::getPreferencesFile().getSiblingFile ("verts.dat");
}

/** The first child element with exactly this tag (XML tags are case-sensitive). */
juce::XmlElement* findElement (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName() == tag)
            return child;
    return nullptr;
}

/** The attribute of the first element with that tag in the preferences, when both exist. */
std::optional<juce::String> readPreference (const juce::Identifier& tag, const juce::Identifier& attribute)
{
    if (const auto preferences = FileLess::readPreferences())
        if (const auto* element = findElement (*preferences, tag.toString()))
            if (element->hasAttribute (attribute))
                return element->getStringAttribute (attribute);
    return std::nullopt;
}

/** An attribute of an element of the preferences; without a value the element goes. */
struct PreferenceValue
{
    juce::Identifier tag, attribute;
    std::optional<juce::String> value;
};

/** Sets (or removes) the values in the preferences and writes the file back when that changes
    anything. Unreadable preferences start again from an empty "preferences" element. */
juce::Result writePreferences (std::initializer_list<PreferenceValue> values)
{
    auto preferences = FileLess::readPreferences();
    bool changed = preferences == nullptr;
    if (preferences == nullptr)
        preferences = std::make_unique<juce::XmlElement> (DocumentIds::preferences);

    for (const auto& [tag, attribute, value] : values)
    {
        auto* element = findElement (*preferences, tag.toString());
        if (! value.has_value())
        {
            changed = changed || element != nullptr;
            preferences->removeChildElement (element, true);
            continue;
        }
        if (element == nullptr)
            element = preferences->createNewChildElement (tag);
        changed = changed || ! element->hasAttribute (attribute) || element->getStringAttribute (attribute) != *value;
        element->setAttribute (attribute, *value);
    }

    // Every start and every document switch stores its values: a file that already holds them
    // stays as it is, without a synced write.
    return changed ? AtomicFileWriter::replaceWithXml (FileLess::getPreferencesFile(), *preferences) : juce::Result::ok();
}

/** Whether a show holds something of the user's that New must not drop: a lit slice, a second
    sequence or view, or any part a fresh document does not get (as a newer version's may be).
    A fresh start writes the screens of the output setup, which every start imports again, one
    sequence without lit slices, one view and the active position; a show that holds no more
    than that loses nothing when a new one takes its file. */
bool holdsShowContent (const juce::ValueTree& document)
{
    for (const auto& part : document)
    {
        const auto type = part.getType();
        if (type == DocumentIds::sequences)
        {
            if (part.getNumChildren() > 1)
                return true;
            for (const auto& sequence : part)
                for (const auto& step : sequence.getChildWithName (DocumentIds::steps))
                    if (step.getNumChildren() > 0)
                        return true;
        }
        else if (type == DocumentIds::views)
        {
            if (part.getNumChildren() > 1)
                return true;
        }
        else if (type != DocumentIds::screens && type != DocumentIds::appState)
        {
            return true;
        }
    }
    return false;
}

/** The parts of a project holdsShowContent looks at, as a tree; the screens, which it does not
    look into and which make up most of a large show, stay empty. */
juce::ValueTree readShowParts (const juce::XmlElement& project)
{
    juce::ValueTree parts (rootType);
    for (const auto* part : project.getChildIterator())
        parts.appendChild (part->hasTagName (DocumentIds::screens.toString()) ? juce::ValueTree (DocumentIds::screens)
                                                                               : juce::ValueTree::fromXml (*part),
                           nullptr);
    return parts;
}

/** The first scratch file, by number, that `takes` accepts; folders of those names are passed
    over. A missing file ends the search at the latest, as every caller takes one. */
juce::File findFirstScratchFile (const std::function<bool (const juce::File&)>& takes)
{
    for (int number = 1;; ++number)
    {
        const auto candidate = getScratchFile (number);
        if (! candidate.isDirectory() && takes (candidate))
            return candidate;
    }
}

/** The first three dot-separated parts of a version, each read by the atol rule. */
std::array<juce::int64, 3> readVersionParts (const juce::String& version)
{
    std::array<juce::int64, 3> parts {};
    auto rest = version;
    for (auto& part : parts)
    {
        const auto dot = rest.indexOfChar ('.');
        part = TextNumbers::parseLeadingInt64 (dot < 0 ? rest : rest.substring (0, dot));
        rest = dot < 0 ? juce::String() : rest.substring (dot + 1);
    }
    return parts;
}
} // namespace

//==============================================================================
FileLess::FileLess (const juce::String& minimumVersionToRead)
    : minimumVersion (minimumVersionToRead),
      ui (std::make_shared<UiBehaviour>())
{
    openDocumentAtStartUp();
    document.setProperty (DocumentIds::version, programVersion, nullptr);
    storePreferences();
}

FileLess::~FileLess()
{
    // Whoever listened to the saved state may be gone by now; the save itself still matters.
    onSavedStateChanged = nullptr;
    saveIfPending();
}

void FileLess::setUiBehaviour (std::shared_ptr<UiBehaviour> behaviour)
{
    ui = behaviour != nullptr ? std::move (behaviour) : std::make_shared<UiBehaviour>();
}

//==============================================================================
juce::File FileLess::getAppFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (rootType);
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder;
}

juce::File FileLess::getPreferencesFile()
{
    auto file = getAppFolder().getChildFile ("preferences").getChildFile ("preferences.xml");
    if (! file.exists())
        file.create(); // creates the folders too
    return file;
}

std::unique_ptr<juce::XmlElement> FileLess::readPreferences()
{
    return XmlFileReader::parseFile (getPreferencesFile());
}

void FileLess::storePreferences()
{
    const auto path = currentFile.getFullPathName();
    const auto written = writePreferences ({ { DocumentIds::lastusedfile, DocumentIds::fullpathname, path },
                                             { DocumentIds::app, DocumentIds::version, programVersion },
                                             { DocumentIds::heldexchangefiles, DocumentIds::fullpathname, heldShow } });

    // Only a last used file they do not name is missed: the next start would open another show.
    if (written.failed() && readPreference (DocumentIds::lastusedfile, DocumentIds::fullpathname) != path)
        unrecordedLastFile = SaveFailure { getPreferencesFile(), written.getErrorMessage(), SaveFailure::Target::preferences };
    else
        unrecordedLastFile.reset();
}

void FileLess::stopHoldingExchangeFiles()
{
    if (std::exchange (heldShow, std::nullopt).has_value())
        storePreferences();
}

bool FileLess::isVersionSkipped (const juce::String& version)
{
    return readPreference (DocumentIds::skip, DocumentIds::version) == version;
}

bool FileLess::setSkippedVersion (const juce::String& version)
{
    return writePreferences ({ { DocumentIds::skip, DocumentIds::version, version } }).wasOk();
}

void FileLess::storePluginVersion()
{
    writePreferences ({ { DocumentIds::plugins, DocumentIds::version, programVersion } });
}

bool FileLess::isPluginVersionOutdated()
{
    return readPreference (DocumentIds::plugins, DocumentIds::version).value_or (juce::String()) != programVersion;
}

//==============================================================================
juce::ValueTree FileLess::getOrCreateChild (const juce::Identifier& type)
{
    auto child = document.getChildWithName (type);
    if (! child.isValid())
    {
        child = juce::ValueTree (type);
        document.appendChild (child, undoManager.get());
    }
    return child;
}

juce::UndoManager& FileLess::getOrCreateUndoManager()
{
    if (undoManager == nullptr)
        undoManager = std::make_unique<juce::UndoManager>();
    return *undoManager;
}

bool FileLess::isVersionSupported (const juce::String& version) const
{
    // Lexicographic comparison of the three parts is exactly "newer major, or same major and
    // newer minor, or both the same and patch at least the minimum's".
    return readVersionParts (version) >= readVersionParts (minimumVersion);
}

//==============================================================================
void FileLess::openDocumentAtStartUp()
{
    // A hold begun at an earlier start lasts until the user takes the exchange files over.
    heldShow = readPreference (DocumentIds::heldexchangefiles, DocumentIds::fullpathname);

    const auto path = readPreference (DocumentIds::lastusedfile, DocumentIds::fullpathname).value_or (juce::String());
    const auto lastFile = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

    auto last = readProject (lastFile);
    if (last.xml != nullptr)
    {
        currentFile = lastFile;
        document = juce::ValueTree::fromXml (*last.xml);
        return;
    }

    // A last file that holds something unreadable stays as it is, and the start goes on as
    // without one: the scratch document with its content, saved at the next save. The exchange
    // files keep what that file held, unless they are held for an earlier one already.
    if (last.problem.isNotEmpty())
    {
        unreadableStartFile = UnreadableFile { lastFile, last.problem };
        if (! heldShow.has_value())
            heldShow = lastFile.getFullPathName();
    }

    std::unique_ptr<juce::XmlElement> scratch;
    openScratchDocument (findScratchFileToOpen (scratch));
    if (scratch != nullptr)
        document = juce::ValueTree::fromXml (*scratch);
    markUnsaved();
}

FileLess::ProjectContent FileLess::readProject (const juce::File& file) const
{
    if (! file.existsAsFile() || file.getSize() == 0)
        return {};

    auto xml = XmlFileReader::parseFile (file);
    if (xml == nullptr)
        return { nullptr, describeUnparsableProject (file) };
    if (xml->getTagName() != rootType)
        return { nullptr, "it isn't a " + rootType + " document" };

    const auto version = xml->getStringAttribute (DocumentIds::version, "1.0.0");
    if (isVersionSupported (version))
        return { std::move (xml), {} };
    if (! xml->hasAttribute (DocumentIds::version.toString()))
        return { nullptr, "it doesn't say which version made it, so it counts as older than this version can read" };
    return { nullptr, "it was made by version " + version + ", which is older than this version can read" };
}

juce::File FileLess::findScratchFileToOpen (std::unique_ptr<juce::XmlElement>& content) const
{
    return findFirstScratchFile ([this, &content] (const juce::File& candidate)
    {
        auto held = readProject (candidate);
        if (held.problem.isNotEmpty())
            return false;
        content = std::move (held.xml);
        return true;
    });
}

juce::File FileLess::findFreeScratchFile() const
{
    return findFirstScratchFile ([this] (const juce::File& candidate) { return isFreeForNewShow (candidate); });
}

bool FileLess::isFreeForNewShow (const juce::File& scratchFile) const
{
    // The file this store saved last holds its document: no need to read it back.
    if (scratchFile == currentFile && saved)
        return ! holdsShowContent (document);

    const auto held = readProject (scratchFile);
    return held.problem.isEmpty() && (held.xml == nullptr || ! holdsShowContent (readShowParts (*held.xml)));
}

void FileLess::openScratchDocument (const juce::File& file)
{
    document.removeAllChildren (undoManager.get());
    if (undoManager != nullptr)
        undoManager->clearUndoHistory();

    forgetEditsLeftBehind();
    currentFile = file;
    if (! currentFile.exists())
        currentFile.create();
    storePreferences();
}

void FileLess::tellUnreadableStartFile()
{
    if (! unreadableStartFile.has_value() || std::exchange (unreadableStartFileTold, true))
        return;

    ui->showMessage ("Oh no! Load error...",
                     "I couldn't read " + unreadableStartFile->file.getFullPathName() + ": " + unreadableStartFile->reason
                         + ". I left that file as it is and opened " + currentFile.getFullPathName() + " instead.",
                     { "OK" });
}

//==============================================================================
void FileLess::newDocument()
{
    saveIfPending();
    // Looked for before the document is emptied: the show left behind may be what it finds.
    openScratchDocument (findFreeScratchFile());
}

void FileLess::load (std::function<void()> onLoaded)
{
    ui->chooseFileToOpen ("Load " + rootType + " document...", currentFile.getParentDirectory(), projectPattern,
                          whileAlive (&FileLess::loadChosenFile, std::move (onLoaded)));
}

std::function<void (const juce::File&)> FileLess::whileAlive (ChosenFileHandler handler, std::function<void()> completion)
{
    // A chooser may answer after the store is gone; then the answer goes nowhere.
    return [weakThis = juce::WeakReference<FileLess> (this), handler, completion] (const juce::File& chosen)
    {
        if (auto* store = weakThis.get())
            (store->*handler) (chosen, completion);
    };
}

void FileLess::loadChosenFile (const juce::File& file, const std::function<void()>& onLoaded)
{
    if (file == juce::File())
        return;

    const auto xml = XmlFileReader::parseFile (file);
    if (xml == nullptr || xml->getTagName() != rootType)
    {
        ui->showMessage ("Oh no! Load error...",
                         "I couldn't read that file. Are you sure it's a valid " + rootType + " document?",
                         { "Ok" });
        return;
    }
    if (! isVersionSupported (xml->getStringAttribute (DocumentIds::version, "1.0.0")))
    {
        ui->showMessage ("Whoops! Older version eror...",
                         "This file can't be loaded, because it was created using an older version and this version cannot read it.",
                         { "Ok" });
        return;
    }

    saveIfPending();
    forgetEditsLeftBehind();
    document = juce::ValueTree::fromXml (*xml);
    currentFile = file;
    storePreferences();
    if (onLoaded)
        onLoaded();
}

void FileLess::saveAs (std::function<void()> onChosen)
{
    chooseProjectFileToReplace (&FileLess::moveToChosenFile, std::move (onChosen));
}

void FileLess::chooseProjectFileToReplace (ChosenFileHandler handler, std::function<void()> completion)
{
    // The chooser asks before the name of an existing file is taken: the next save would
    // replace that file with this document. When the name it answers with gets the project's
    // extension, the file of that name is asked about here.
    ui->chooseFileToReplace (saveAsTitle, currentFile, projectPattern,
                             [weakThis = juce::WeakReference<FileLess> (this),
                              take = whileAlive (handler, std::move (completion))] (const juce::File& chosen)
                             {
                                 auto* store = weakThis.get();
                                 if (store == nullptr || chosen == juce::File())
                                     return;
                                 const auto file = withProjectExtension (chosen);
                                 store->ui->whenReplacingIsAgreed (saveAsTitle, chosen, file, [take, file] { take (file); });
                             });
}

void FileLess::moveToChosenFile (const juce::File& file, const std::function<void()>& onChosen)
{
    if (file == juce::File())
        return;

    saveIfPending(); // the edits made so far belong to the file they were made in
    if (! file.existsAsFile() && file.create())
        madeEmptyForSave = file;
    // The user asks for the show as it stands to go there, edits given up before with it.
    resumeSaving();
    currentFile = file;
    markUnsaved();
    if (onChosen)
        onChosen();
}

//==============================================================================
void FileLess::markUnsaved()
{
    ++editCount;
    saved = false;
    if (onSavedStateChanged)
        onSavedStateChanged (false);
    if (! isTimerRunning())
        startTimer (saveDelayMs);
}

void FileLess::timerCallback()
{
    if (editsGivenUp)
    {
        stopPendingSave(); // a change the program made by itself armed it
        return;
    }

    // One write at a time: a save asked for while one runs follows it at the next tick.
    if (! writer.isBusy())
        advanceSaveCopy();
}

void FileLess::stopPendingSave()
{
    stopTimer();
    saveCopy.reset();
}

void FileLess::advanceSaveCopy()
{
    if (saveCopy == nullptr)
        saveCopy = std::make_unique<PiecewiseTreeCopy> (document, copyClock);

    // A complete copy equals the document as it is now: it holds every edit counted so far.
    if (saveCopy->copyFor (copyBudgetMs))
    {
        auto snapshot = saveCopy->takeCopy();
        saveCopy.reset();
        startBackgroundSave (std::move (snapshot));
        return;
    }

    // A timer rather than a message posted again: JUCE may deliver every pending message in one
    // go before it looks at input again.
    if (getTimerInterval() != copyIntervalMs)
        startTimer (copyIntervalMs);
    backgroundSaveCopying();
}

void FileLess::startBackgroundSave (juce::ValueTree snapshot)
{
    stopTimer();
    // The thread owns the copy from now on and nothing else sees it.
    writer.onFinished = [this] { finishBackgroundSave(); };
    writer.startWriting (std::move (snapshot), currentTargets(), editCount);
    backgroundSaveStarted();
}

void FileLess::finishBackgroundSave()
{
    if (const auto outcome = writer.finish())
    {
        applySaveOutcome (*outcome);
        reportFailureOnce();
    }
}

void FileLess::saveIfPending()
{
    if (const auto outcome = writer.finish())
        applySaveOutcome (*outcome);
    if (isTimerRunning())
        saveDocument();
}

void FileLess::saveWithoutAsking()
{
    saveIfPending();
    if (editsGivenUp)
        storePreferences(); // the show's file holds what the user kept: the next start opens it
    else if (! saved)
        saveDocument();
}

void FileLess::saveDocument()
{
    stopPendingSave(); // the document itself is written now, unless its edits were given up
    if (editsGivenUp)
        return;

    writer.finish(); // superseded by this write, which must land after it
    auto outcome = DocumentWriter::write (document, currentTargets());
    outcome.edit = editCount;
    applySaveOutcome (outcome);
}

DocumentWriter::Targets FileLess::currentTargets() const
{
    return { currentFile, getVertsFile() };
}

void FileLess::applySaveOutcome (const DocumentWriter::Outcome& outcome)
{
    removeFileMadeEmptyIfUnfilled (outcome);

    using Target = SaveFailure::Target;
    if (outcome.project.failed())
        saveFailure = SaveFailure { outcome.targets.project, outcome.project.getErrorMessage(), Target::project };
    else if (outcome.verts.failed())
        saveFailure = SaveFailure { outcome.targets.verts, outcome.verts.getErrorMessage(), Target::verts };
    else
        saveFailure.reset();

    storePreferences();
    saved = getFailure() == nullptr && outcome.edit == editCount;
    if (onSavedStateChanged)
        onSavedStateChanged (saved);
}

//==============================================================================
const FileLess::SaveFailure* FileLess::getFailure() const noexcept
{
    if (saveFailure.has_value())
        return &*saveFailure;
    return unrecordedLastFile.has_value() ? &*unrecordedLastFile : nullptr;
}

juce::String FileLess::describeFailure (const SaveFailure& failure) const
{
    auto text = "I couldn't save " + failure.file.getFullPathName() + ": " + failure.reason + ".";
    // The exchange files are written apart from the project, so the plugins can be ahead of it.
    if (failure.target == SaveFailure::Target::project && exchangeFilesHoldLatestEdits())
        text << " The plugins may already show your latest edits, but the project file doesn't hold them.";
    if (failure.target == SaveFailure::Target::preferences)
    {
        // The edits of a save that failed, and were then given up, are in no file.
        if (editsGivenUp)
            text << " Without this file the next start would open another show instead of "
                 << currentFile.getFullPathName() << ".";
        else
            text << " Your show is saved in " << currentFile.getFullPathName()
                 << ", but without this file the next start would open another show.";
    }
    return text;
}

bool FileLess::rememberFailureCause (const juce::File& file, const juce::String& reason)
{
    return reportedFailures.addIfNotAlreadyThere (file.getFullPathName() + "\n" + reason);
}

void FileLess::tellFailureOnce (const juce::File& file, const juce::String& reason, const juce::String& message)
{
    // A cause told before is left to the unsaved icon.
    if (rememberFailureCause (file, reason))
        ui->showMessage (saveErrorTitle, message, { "OK" });
}

void FileLess::reportFailureOnce()
{
    if (const auto* failure = getFailure())
        tellFailureOnce (failure->file, failure->reason,
                         describeFailure (*failure) + " I'll keep your edits and try again after the next one.");
}

void FileLess::whenEditsAreSafe (std::function<void()> proceed)
{
    saveIfPending();
    // Preferences that name another file lose no edit: the show is in its file.
    if (! saveFailure.has_value())
    {
        proceed();
        return;
    }

    askAboutFailure (*saveFailure, "Your edits aren't saved", "Try again, save them elsewhere, or discard them?",
                     { "Try again", "Save elsewhere...", "Discard edits" },
                     [proceed] (FileLess& store, int choice) { store.resolveFailedSave (choice, proceed); });
}

void FileLess::whenReadyToQuit (std::function<void()> quit)
{
    whenEditsAreSafe ([weakThis = juce::WeakReference<FileLess> (this), quit]
    {
        if (auto* store = weakThis.get())
            store->whenNextStartOpensThisShow (quit);
    });
}

void FileLess::whenNextStartOpensThisShow (const std::function<void()>& quit)
{
    if (! unrecordedLastFile.has_value())
    {
        quit();
        return;
    }

    // Only the preferences can help here: another file for the show would not be named either.
    askAboutFailure (*unrecordedLastFile, "The next start would open another show", "Try again, or quit anyway?",
                     { "Try again", "Quit anyway" },
                     [quit] (FileLess& store, int choice) { store.resolveUnrecordedShow (choice, quit); });
}

void FileLess::askAboutFailure (const SaveFailure& failure, const juce::String& title, const juce::String& question,
                                const juce::StringArray& buttons, std::function<void (FileLess&, int)> resolve)
{
    // The question says all the notice would, so the cause counts as told.
    rememberFailureCause (failure.file, failure.reason);
    ui->showMessage (title, describeFailure (failure) + " " + question, buttons,
                     [weakThis = juce::WeakReference<FileLess> (this), resolve = std::move (resolve)] (int choice)
                     {
                         if (auto* store = weakThis.get())
                             resolve (*store, choice);
                     });
}

void FileLess::resolveFailedSave (int choice, const std::function<void()>& proceed)
{
    switch (choice)
    {
        case tryAgain:
            resumeSaving(); // edits given up at an earlier question are the user's to save again
            saveDocument();
            whenEditsAreSafe (proceed);
            break;
        case saveToAnotherFile:
            chooseProjectFileToReplace (&FileLess::saveElsewhere, proceed);
            break;
        case discardEdits:
            giveUpEdits();
            proceed();
            break;
        default:
            break; // closed: the edits stay, and so does the document
    }
}

void FileLess::resolveUnrecordedShow (int choice, const std::function<void()>& quit)
{
    switch (choice)
    {
        case recordAgain:
            if (editsGivenUp)
            {
                // The user gave up the edits whose save failed: only the preferences are tried.
                storePreferences();
                whenNextStartOpensThisShow (quit);
                break;
            }
            saveDocument();
            whenReadyToQuit (quit);
            break;
        case quitAnyway:
            quit();
            break;
        default:
            break; // closed: the program stays
    }
}

void FileLess::saveElsewhere (const juce::File& file, const std::function<void()>& proceed)
{
    if (file == juce::File())
        return;

    resumeSaving();
    currentFile = file;
    saveDocument();
    whenEditsAreSafe (proceed);
}

void FileLess::giveUpEdits()
{
    // Until the user edits again: a change the program makes by itself (a changed output setup
    // imported anew), the system's end or leaving the program would otherwise write them.
    editsGivenUp = true;
    stopPendingSave();
}

void FileLess::resumeSaving()
{
    editsGivenUp = false;
}

void FileLess::removeFileMadeEmptyIfUnfilled (const DocumentWriter::Outcome& outcome)
{
    if (madeEmptyForSave == juce::File() || outcome.targets.project != madeEmptyForSave)
        return;

    // Save As made the file to hold the show: a first save that could not fill it leaves no empty
    // file behind that Load would list. A later save that lands makes it anew.
    if (outcome.project.failed() && madeEmptyForSave.existsAsFile() && madeEmptyForSave.getSize() == 0)
        madeEmptyForSave.deleteFile();
    madeEmptyForSave = juce::File();
}

void FileLess::forgetEditsLeftBehind()
{
    // The edits whose save failed, given up or not, went with the document the user left.
    saveFailure.reset();
    editsGivenUp = false;
}
} // namespace vantor
