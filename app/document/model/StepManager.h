#pragma once

#include "model/DocumentEdit.h"
#include "model/PanelList.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vantor
{
class AchievementManager;
class DataManager;

/** Edits the steps of the active sequence: which slices each step lights, how many steps the
    sequence has, copying, filling and clearing steps, and moving the active step.

    Every edit a user triggers is one named undo transaction, followed by the rewrite of
    "sequences.dat", DataManager::documentChanged and the panel notifications. The building
    blocks change the tree only and record into whatever transaction is open. Message thread
    only. */
class StepManager
{
public:
    using IdList = juce::Array<juce::int64>;

    StepManager (DataManager* dataManager, const PanelList* panels, AchievementManager* achievements);

    //==============================================================================
    // Building blocks: no transaction, no file, no notification (setLastStep notifies).

    /** The slice ids of the step, in child order; empty when the step has no node. */
    IdList getStepSliceIds (int sequence, int step);

    /** Replaces the step's slices with one "slice" child per id (duplicates kept), creating the
        step node when missing and raising the sequence's last step number to the step. */
    void setStepSliceIds (int sequence, int step, const IdList& ids);

    void setStepSliceIdsInActiveSequence (int step, const IdList& ids);

    /** Writes steps 0, 1, ... of the active sequence from the list in one pass (the pattern
        factory's output); the step count is left to setLastStep. */
    void setActiveSequenceSteps (const juce::Array<IdList>& steps);

    /** Sets the active sequence's last step number, drops the step nodes above it and tells the
        panels stepsChanged and sequencesChanged. */
    void setLastStep (int last);

    /** The active sequence's last step number. */
    int getLastStep();

    int getActiveStepIndex();
    IdList getActiveStepSliceIds();

    //==============================================================================
    // Edits.

    /** "Set Current Step": the active step lights exactly these slices. */
    void setActiveStepSliceIds (const IdList& ids);

    /** "Set Current Step" for a given step: a gesture on the canvas commits to the step that was
        active when it began, even when playback has moved the active step since. */
    void setStepSliceIdsAsEdit (int sequence, int step, const IdList& ids);

    /** "Clear Sequence": every step of the active sequence has a node and no slices. */
    void clearSequence();

    /** "Fill Sequence": the steps after the last lit one repeat the lit part, either from its
        start (repeat) or back and forth (ping-pong). */
    void fillSequence (bool pingPong);

    /** "Change Step Count" to last + 1 steps, for 0 <= last <= 1023; other values are refused.
        Returns the last step number now in force. */
    int changeStepCount (int last);

    int removeStep();
    int addStep();

    /** "Copy Step" (or "Multi Copy Step": the source onto every step at its distance to the
        target), then the target becomes the active step. Needs from != to, both 0 or more. */
    void copyStep (int from, int to, bool multi);

    /** Makes the step active (within the sequence's steps) and tells the panels stepsChanged;
        "Skip To Step" when asTransaction. Steps above the highest possible step number are
        ignored. */
    void skipToStep (int step, bool asTransaction);

    void previousStep();
    void nextStep (bool asTransaction);

private:
    class StepIndex;

    void replaceSlices (juce::ValueTree sequence, StepIndex& index, int step, const IdList& ids);
    /** A step edit: rewrites "sequences.dat" and tells the panels stepsChanged. */
    DocumentEdit stepEdit (const juce::String& transactionName);
    void notifySteps();

    DataManager* dataManager;
    const PanelList* panels;
    AchievementManager* achievements;

    JUCE_DECLARE_NON_COPYABLE (StepManager)
};
} // namespace vantor
