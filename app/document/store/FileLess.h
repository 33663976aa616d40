#pragma once

#include "model/UiBehaviour.h"
#include "store/DocumentWriter.h"
#include "store/PiecewiseTreeCopy.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor
{
/** Keeps the show document in memory, ties it to one XML file and saves it without being asked.

    The document is one ValueTree whose root type is "Vantor"; its top-level children are created
    on first use through getOrCreateChild. Every change marks the document unsaved and arms a
    one-second timer; when it fires the whole document is written (there is no Save command).
    That write runs on a thread of its own from a copy of the document, so a large show never
    freezes the window. The copy is made on the message thread a few milliseconds per timer
    tick, and begins again when the document changes before it is complete, so the write
    always holds the document as it was at one moment. An edit made after the copy keeps the
    document unsaved and is written by the next save, which waits for the running one. Everything that
    leaves the document or asks for a save now (New, Load, Save As, quitting, destruction)
    first waits for a running write and then writes whatever is still pending itself.
    A save still pending when the store is destroyed, or when New, Load or Save As moves to
    another document, is written first, so no edit is ever dropped.

    A save that fails is never passed over in silence: the document stays unsaved, the first
    failure of each cause in a run tells the user what could not be written and why, and
    whenEditsAreSafe (and whenReadyToQuit) lets whoever is about to leave the document
    (quitting, New, Load) ask whether to try again, save elsewhere or discard the edits.
    Edits the user discarded stay discarded: from then on nothing writes the document, neither
    a deferred save (a change the program makes by itself arms one as always) nor a save at the
    end, until the user edits it again (resumeSaving), saves it elsewhere or leaves it. The show
    in memory stays as it is meanwhile, still unsaved, so that a user who stays after all goes
    on from what is on the screen.

    A file that holds a document this program cannot read (cut short, not XML, another root,
    too old, or not readable at all) is never saved over: a start that finds its last used
    file so opens the scratch document instead, as when the file is missing, and
    tellUnreadableStartFile says which file it was and why. The scratch document itself moves
    on to "NewVantorDocument 2.xml" (and so on) while "NewVantorDocument.xml" is such a file.
    The plugins' exchange files then go on holding the show of the file that could not be read,
    more use to them than an empty one: they are held, at this start and every later one, until
    the user's first edit, New, Load or Relink takes them over (stopHoldingExchangeFiles). The
    preferences remember the hold, so a start in between leaves them as they are.

    New never drops a show: it starts the new one in the first scratch file that holds no show
    of the user's (see newDocument), so the scratch document left behind keeps what it holds.

    The preferences tell the next start which document to open. A write of them that leaves
    them naming another file than the current one counts as a failed save: told once per
    cause and the document marked unsaved. No edit is lost then, so New and Load go on; only
    quitting asks first (whenReadyToQuit), as the next start would open another show, and
    offers to try again or quit anyway: another file for the show would not be named either.

    The store also knows the program's folder under the user's Documents folder and reads and
    writes "preferences.xml" there. It asks the user for files and shows its errors through a
    UiBehaviour; without one installed it shows nothing and every chooser counts as cancelled.

    Message thread only. */
class FileLess : private juce::Timer
{
public:
    /** Opens the last used document, or the scratch document (unsaved) when that is missing,
        empty, unreadable or older than `minimumVersion`. Shows nothing. */
    explicit FileLess (const juce::String& minimumVersion);

    /** Writes a save that is still pending. */
    ~FileLess() override;

    //==============================================================================
    /** The program's folder in the user's Documents folder, created when missing. */
    static juce::File getAppFolder();

    /** The app folder's "preferences/preferences.xml", created empty (with its folders) when
        missing. */
    static juce::File getPreferencesFile();

    /** The parsed preferences; nullptr when the file is empty or not XML. */
    static std::unique_ptr<juce::XmlElement> readPreferences();

    //==============================================================================
    /** The first child of the document root with this type, appended first when there is none.
        The creation is recorded by the undo manager once that exists. */
    juce::ValueTree getOrCreateChild (const juce::Identifier& type);

    /** The whole document tree. */
    juce::ValueTree getDocument() const { return document; }

    /** The XML file the document belongs to. */
    juce::File getFile() const { return currentFile; }

    /** Whether the file on disk holds the current document. */
    bool isSaved() const noexcept { return saved; }

    /** Runs `proceed` once the document's edits may be left behind: at once when they are on
        disk (a pending save is written first). After a failed save of the project or
        "verts.dat" it asks first: try again, save elsewhere (the document moves to the chosen
        file) or discard the edits, and asks again while saving keeps failing. Nothing runs when
        the question is closed, the chooser is cancelled or the store is gone by then. */
    void whenEditsAreSafe (std::function<void()> proceed);

    /** Runs `quit` once the program may end: as whenEditsAreSafe, and then, while the
        preferences cannot name the current file, only after a question that says the next
        start would open another show: try again (the question comes back while it still
        fails) or quit anyway. The question says the show is saved only when its file holds
        every edit, and trying again then writes the save again; after the user discarded
        edits whose save failed, trying again writes the preferences alone, so nothing writes
        what was given up. Nothing runs when the question is closed or the store is gone by
        then; edits given up stay so. */
    void whenReadyToQuit (std::function<void()> quit);

    /** The user interface used by load and saveAs; nullptr installs the one that does nothing. */
    void setUiBehaviour (std::shared_ptr<UiBehaviour> behaviour);

    /** The user interface installed with setUiBehaviour, or the one that does nothing. */
    UiBehaviour& getUiBehaviour() const noexcept { return *ui; }

    /** A last used project that start-up could not read: left as it was, with the reason. */
    struct UnreadableFile
    {
        juce::File file;
        juce::String reason;
    };

    /** The last used project this store's start-up could not read, if there was one. */
    const std::optional<UnreadableFile>& getUnreadableStartFile() const noexcept { return unreadableStartFile; }

    /** Tells the user which last used project start-up could not read and why, and what was
        opened instead; only the first call tells, and only when there was such a file. */
    void tellUnreadableStartFile();

    //==============================================================================
    /** Empties the document (its root properties stay) and points it at the first scratch file
        ("NewVantorDocument.xml", "NewVantorDocument 2.xml" and so on in the app folder) that is
        missing, empty or holds a show without content of the user's (a lit slice, a second
        sequence or view, or anything a fresh document does not get); a missing one is created
        empty. Scratch files that hold such a show, or that this version cannot read, are
        passed over and keep what they hold. */
    void newDocument();

    /** Asks for a project file and loads it; `onLoaded` runs only after a successful load. An
        unreadable file, another root or a too-old version shows an error and changes nothing. */
    void load (std::function<void()> onLoaded);

    /** Asks for a file name, with a question before an existing file's name is taken, and
        moves the document there; `onChosen` runs when a file was chosen. A name that does not
        end in ".xml" (in any case) gets it added, so that Load lists the file; that file is
        asked about in turn when it exists. The new file is created empty at once and filled by
        the next deferred save; when that save fails, the empty file is removed again. */
    void saveAs (std::function<void()> onChosen);

    /** Marks the document unsaved and arms the deferred save unless it is armed already: the
        save happens one second after the first change that follows the previous save. */
    void markUnsaved();

    /** Writes the edits now and asks nothing, whatever comes of it: for an end of the program
        that nobody may be there to answer (the system's). A pending save is written, and edits
        whose save failed are tried once more; a save that fails leaves the file as it was.
        Edits the user gave up are not written; the preferences are, so that the next start
        opens the show's file. */
    void saveWithoutAsking();

    /** Whether the user discarded edits no file holds, so that nothing writes the document
        until they edit it again (see the class notes). */
    bool areEditsGivenUp() const noexcept { return editsGivenUp; }

    /** The user edited the document after discarding edits whose save failed: it is saved again
        from now on, as it stands, those edits with it, as the user sees them on the screen. */
    void resumeSaving();

    /** Whether a document of this version can be read: its first three dot-separated numbers
        are at least those of the minimum version. */
    bool isVersionSupported (const juce::String& version) const;

    //==============================================================================
    /** Writes the current document file, the program version and the hold of the exchange
        files into the preferences. A failed write that leaves them naming another file counts
        as a failed save (see the class notes). */
    void storePreferences();

    /** Whether the plugins' exchange files are held (see the class notes): every write of them
        is left out meanwhile. */
    bool areExchangeFilesHeld() const noexcept { return heldShow.has_value(); }

    /** Ends the hold of the exchange files, here and for every later start, without writing
        them: for a caller that writes all three itself. */
    void stopHoldingExchangeFiles();

    /** Whether the user chose to skip exactly this update version. */
    static bool isVersionSkipped (const juce::String& version);

    /** Remembers an update version to skip; whether the preferences were written. */
    static bool setSkippedVersion (const juce::String& version);

    /** Records that this program version's plugins were installed. */
    static void storePluginVersion();

    /** Whether the installed plugins are of another program version, or unknown. */
    static bool isPluginVersionOutdated();

    //==============================================================================
    /** Called with false when the document becomes unsaved and with the result of each save. */
    std::function<void (bool saved)> onSavedStateChanged;

protected:
    /** The undo manager, or nullptr while nobody has asked for one yet. */
    juce::UndoManager* getExistingUndoManager() const noexcept { return undoManager.get(); }

    /** Creates the undo manager with JUCE's defaults on the first call. */
    juce::UndoManager& getOrCreateUndoManager();

    /** The deferred save itself, done now after a running background write: "verts.dat" when
        the document has a "data" child, the project XML without it, the saved state and the
        preferences. Disarms the timer. */
    void saveDocument();

    /** Called on the message thread once a deferred save has started writing in the background,
        before its outcome can arrive. */
    virtual void backgroundSaveStarted() {}

    /** Called on the message thread after a timer tick that left the copy of the document for a
        deferred save incomplete. */
    virtual void backgroundSaveCopying() {}

    /** Whether the plugins' exchange files hold every edit made so far. Only then does the
        notice of a project that could not be written say the plugins may show more than it. */
    virtual bool exchangeFilesHoldLatestEdits() const { return false; }

    /** Tells `message` (the first time this file fails for this reason in this run) the way a
        failed save is told. */
    void tellFailureOnce (const juce::File& file, const juce::String& reason, const juce::String& message);

    /** The clock each tick's copying budget is measured with. */
    void setCopyClock (PiecewiseTreeCopy::Clock clock) { copyClock = std::move (clock); }

    std::unique_ptr<juce::UndoManager> undoManager;
    bool saved = true;
    juce::ValueTree document { "Vantor" };
    juce::File currentFile;
    juce::String minimumVersion;

private:
    void timerCallback() override;

    /** What a project file holds: its document, or why it cannot be read; neither when it holds
        nothing at all (missing or empty). */
    struct ProjectContent
    {
        std::unique_ptr<juce::XmlElement> xml;
        juce::String problem;
    };

    void openDocumentAtStartUp();
    ProjectContent readProject (const juce::File& file) const;
    juce::File findScratchFileToOpen (std::unique_ptr<juce::XmlElement>& content) const;
    juce::File findFreeScratchFile() const;
    bool isFreeForNewShow (const juce::File& scratchFile) const;
    void openScratchDocument (const juce::File& file);
    using ChosenFileHandler = void (FileLess::*) (const juce::File&, const std::function<void()>&);
    std::function<void (const juce::File&)> whileAlive (ChosenFileHandler handler, std::function<void()> completion);
    void chooseProjectFileToReplace (ChosenFileHandler handler, std::function<void()> completion);
    void loadChosenFile (const juce::File& file, const std::function<void()>& onLoaded);
    void moveToChosenFile (const juce::File& file, const std::function<void()>& onChosen);
    void saveIfPending();
    void advanceSaveCopy();
    void startBackgroundSave (juce::ValueTree snapshot);
    void finishBackgroundSave();
    DocumentWriter::Targets currentTargets() const;
    void applySaveOutcome (const DocumentWriter::Outcome& outcome);
    void removeFileMadeEmptyIfUnfilled (const DocumentWriter::Outcome& outcome);
    bool rememberFailureCause (const juce::File& file, const juce::String& reason);
    void reportFailureOnce();
    void resolveFailedSave (int choice, const std::function<void()>& proceed);
    void whenNextStartOpensThisShow (const std::function<void()>& quit);
    void resolveUnrecordedShow (int choice, const std::function<void()>& quit);
    void saveElsewhere (const juce::File& file, const std::function<void()>& proceed);
    void giveUpEdits();
    void forgetEditsLeftBehind();
    void stopPendingSave();

    /** What a save could not write, and the system's reason. */
    struct SaveFailure
    {
        enum class Target
        {
            project,
            verts,
            preferences
        };

        juce::File file;
        juce::String reason;
        Target target = Target::project;
    };

    /** The failure the user is told of and asked about: the project's or "verts.dat"'s, else
        the preferences'. */
    const SaveFailure* getFailure() const noexcept;

    juce::String describeFailure (const SaveFailure& failure) const;
    void askAboutFailure (const SaveFailure& failure, const juce::String& title, const juce::String& question,
                          const juce::StringArray& buttons, std::function<void (FileLess&, int)> resolve);

    std::shared_ptr<UiBehaviour> ui;
    std::optional<UnreadableFile> unreadableStartFile;
    bool unreadableStartFileTold = false;
    std::optional<juce::String> heldShow; // the project whose show the held exchange files keep
    std::optional<SaveFailure> saveFailure; // the project or "verts.dat" of the last save
    std::optional<SaveFailure> unrecordedLastFile; // preferences that name another file
    bool editsGivenUp = false;           // discarded by the user: nothing writes the document
    juce::File madeEmptyForSave;         // made by Save As, until its first save has been tried
    juce::StringArray reportedFailures; // file and reason of each failure told in this run
    juce::uint64 editCount = 0;          // a saved write must hold the newest edit
    PiecewiseTreeCopy::Clock copyClock = PiecewiseTreeCopy::realTime;
    std::unique_ptr<PiecewiseTreeCopy> saveCopy; // while a deferred save copies the document
    DocumentWriter writer;               // last member: destroyed first, while the rest still lives

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileLess)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileLess)
};
} // namespace vantor
