#pragma once

#include "model/DocumentEdit.h"
#include "model/PanelList.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vantor
{
class AchievementManager;
class DataManager;

/** Manages the list of sequences: adding, copying, reordering, removing and renaming them,
    choosing the active one, and the reads the panels need. Panels address sequences by "uid";
    the active sequence is a list position.

    Every edit is one named undo transaction followed by the rewrite of "sequences.dat",
    DataManager::documentChanged and the panel notifications. At most 512 sequences exist through
    adding or copying, so every one of them can be made active. Message thread only. */
class SequenceManager
{
public:
    SequenceManager (DataManager* dataManager, const PanelList* panels, AchievementManager* achievements);

    //==============================================================================
    // Reads: no transaction, no notification.

    int getNumSequences();
    int getActiveSequenceIndex();
    juce::Array<juce::int64> getSequenceIds();

    /** The name of the first sequence with the uid; "Non-Existent Sequence?" when none has it. */
    juce::String getSequenceName (juce::int64 uid);

    juce::String getActiveSequenceName();

    /** Every slice lit in any step of the active sequence, once each, in order of first
        appearance. */
    juce::Array<juce::int64> getUsedSliceIds();

    //==============================================================================
    // Edits.

    /** "Change Name" of the first sequence with the uid; renaming to "BlinkyBlink" counts. */
    void setSequenceName (juce::int64 uid, const juce::String& name);
    void setActiveSequenceName (const juce::String& name);

    /** "Copy Sequence": a deep copy with a new uid at the drop index (counted without the source);
        the copy becomes active at step 0. Refused, with a message, when the list is full. */
    void copySequence (juce::int64 uid, int index);

    /** "Change Sequence Order": moves the sequence to the index and makes it active. */
    void moveSequence (juce::int64 uid, int index);

    /** "Remove Sequence", keeping the active position on the same or the previous sequence. */
    void removeSequence (juce::int64 uid);
    void removeLastSequence();

    /** "Add Sequence" at the end, made active; refused, with a message, at 512 sequences. */
    void addSequence();

    /** "Skip To Sequence": makes the position active at step 0, creating the sequences up to it.
        Positions above 511 are ignored. */
    void skipToSequence (int index);
    void previousSequence();
    void nextSequence();

private:
    juce::ValueTree getSequences();
    int findSequence (juce::int64 uid);
    /** A list edit: rewrites "sequences.dat" and tells the panels stepsChanged, then
        sequencesChanged. */
    DocumentEdit listEdit (const juce::String& transactionName);
    /** Says why an edit that would make one sequence too many did nothing. */
    void tellListIsFull (const juce::String& refusedEdit);

    DataManager* dataManager;
    const PanelList* panels;
    AchievementManager* achievements;

    JUCE_DECLARE_NON_COPYABLE (SequenceManager)
};
} // namespace vantor
