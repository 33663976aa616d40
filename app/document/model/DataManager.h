#pragma once

#include "model/BackgroundRelease.h"
#include "model/PiecewiseTreeRelease.h"
#include "store/ExchangeFileWriter.h"
#include "store/FileLess.h"
#include "model/ViewRevisions.h"
#include "model/ViewsExchange.h"

#include <optional>

namespace vantor
{
class AchievementManager;

/** The show document as the model parts see it: the store plus the active sequence and step,
    finding (and on demand creating) sequences and steps, the undo manager, the one entry point
    every edit ends with (documentChanged) and the exchange files the plugins read
    ("slices.dat", "views.dat", "sequences.dat" in the preferences folder), written off the
    message thread.

    After a start that could not read the last used project the exchange files are held: they
    keep what they held, which the plugins go on showing, at this start and every later one,
    until the user's first edit (documentChanged) writes all three from the document in use
    (see FileLess, which remembers the hold).

    Values read from a project file are outside input: the active sequence, the active step and a
    sequence's last step number are brought into range whenever they are read, so a damaged file
    can make the model neither create huge numbers of sequences nor loop without end. */
class DataManager : public FileLess
{
public:
    /** Highest step number a sequence can have (1024 steps). */
    static constexpr int maxStepNumber = 1023;

    /** Most sequences the model creates; positions 0 to 511 can be made active. */
    static constexpr int maxSequences = 512;

    /** The last step number of a new sequence, and of one whose "last" is missing. */
    static constexpr int defaultLastStep = 15;

    /** Opens the last used document (see FileLess) with the minimum version "3.9.0".
        `achievements` is not owned and may be nullptr (nothing is counted then). */
    explicit DataManager (AchievementManager* achievements);

    /** Waits for the exchange-file writes still running, then closes the store. */
    ~DataManager() override;

    //==============================================================================
    /** The document's undo manager, created with JUCE's defaults on the first call. */
    juce::UndoManager& getUndoManager();

    /** The active sequence position: "activeSequence" of "appState", brought within the existing
        sequences (0 when there are none) and below maxSequences. */
    int getActiveSequence();

    /** Stores the active sequence position; a position above 15 counts "Wait! There's more?". */
    void setActiveSequence (int index);

    /** The active step: "activeStep" of "appState". A value above the active sequence's last
        step is lowered to it and stored; a negative one reads as 0. */
    int getActiveStep();

    /** Stores the active step without checking it; getActiveStep brings it into range. */
    void setActiveStep (int step);

    /** The sequence at this list position. Missing sequences up to it are created ("Sequence "
        and the position + 1, a new uid, 16 steps). Invalid for a negative position, and for a
        position that does not exist and is not below maxSequences. */
    juce::ValueTree getSequence (int index);

    /** The sequence's "step" node with this number (the later one when several match), or an
        invalid tree. */
    static juce::ValueTree getStep (const juce::ValueTree& sequence, int number);

    /** The number of the sequence's last step: its "steps" "last", within 0 to maxStepNumber;
        defaultLastStep when missing. */
    static int getLastStep (const juce::ValueTree& sequence);

    /** Who changed the document: the user (an edit, undo or redo, a relink), or the program by
        itself (a start, New or Load taking a document into use, an output setup Arena changed). */
    enum class ChangeOrigin
    {
        user,
        program
    };

    /** Called after every change of the document: counts "Marathon" after 23 hours of running
        and marks the document unsaved, which arms the deferred save. A change of the user's own
        also ends what only the user's edits end: the hold of the exchange files (all three are
        written then) and the giving up of edits whose save failed (FileLess::resumeSaving). */
    void documentChanged (ChangeOrigin origin = ChangeOrigin::user);

    //==============================================================================
    /** Writes "<name>.dat" on a background thread and returns at once. The tree must be private
        to this write (built or deep-copied for it). With `onlyIfChanged` a file that already
        holds an equivalent tree is left alone and keeps its modification time. */
    void writeExchangeFile (juce::ValueTree tree, const juce::String& name, bool onlyIfChanged);

    /** The "slices.dat" tree: every slice of every screen, in order, without its output side,
        name and enabled state. The exchange files hold every value in one form, whether the
        document came from an import or from its project (ExchangeValueForm). */
    juce::ValueTree createSlicesTree();

    /** The bytes of "slices.dat": createSlicesTree in the tree stream form, written from the
        document without copying it. */
    juce::MemoryBlock serialiseSlicesFile();

    /** "slices.dat", only if its content changed. */
    void writeSlicesFileIfChanged();

    /** The bytes of "slices.dat" made elsewhere (SlicesExchange::serialise) from these screen
        trees, for the next writeSlicesFileIfChanged to write instead of serialising the screens
        again, provided "screens" then holds exactly these trees, none of them changed since. */
    void offerSlicesFile (juce::Array<juce::ValueTree> screens, juce::MemoryBlock bytes);

    /** The ids of these screen trees as "views.dat" reads them, made elsewhere
        (ViewsExchange::readSetupIds), for the next writeViewsFile to take instead of reading the
        screens again, provided "screens" then holds exactly these trees, none of them changed
        since. */
    void offerSetupIds (juce::Array<juce::ValueTree> screens, juce::Array<ViewsExchange::ScreenIds> ids);

    /** "views.dat", only if its content changed. Only the views that changed since the last
        write are serialised again. */
    void writeViewsFile();

    /** The numbers that tell whether a view changed (see ViewRevisions). */
    ViewRevisions& getViewRevisions() noexcept { return viewRevisions; }

    /** "sequences.dat", always: every sequence with its steps and their lit slices, without the
        pattern factory's "grid" and "Pattern" children, values as ExchangeValueForm gives them.
        Counts the sequence achievements. */
    void writeSequencesFile();

    /** Blocks until every exchange-file write requested so far is on disk. */
    void waitForExchangeFiles();

    /** Where the model parts drop large data they no longer need, so that freeing it costs the
        message thread nothing. */
    BackgroundRelease& getBackgroundRelease() noexcept { return backgroundRelease; }

    /** Where the model parts drop large trees taken out of the document, freed a piece at a
        time over later turns of the message loop. */
    PiecewiseTreeRelease& getTreeRelease() noexcept { return treeRelease; }

protected:
    bool exchangeFilesHoldLatestEdits() const override;

private:
    juce::ValueTree getAppState();
    void tellExchangeFileFailure (const juce::File& file, const juce::String& reason);
    void countSequenceAchievements (const juce::ValueTree& sequences);

    AchievementManager* achievements = nullptr;
    BackgroundRelease backgroundRelease;
    PiecewiseTreeRelease treeRelease;
    ExchangeFileWriter exchangeFiles;
    ViewRevisions viewRevisions;
    ViewsExchange viewsExchange;
    size_t lastSequencesSize = 256;
    size_t lastSlicesSize = 256;

    struct SlicesFileOffer
    {
        juce::Array<juce::ValueTree> screens;
        juce::MemoryBlock bytes;
    };
    std::optional<SlicesFileOffer> slicesFileOffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DataManager)
};
} // namespace vantor
