/*
 * Edits the "steps" list of a sequence, where each "step" node carries an index and holds "slice"
 * children with a uniqueId. Multi-step edits build one StepIndex over the sequence and route every
 * per-step write through replaceSlices, which looks nodes up in that index and registers any node
 * it creates there, so the list is scanned once per edit. User-facing edits hold a DocumentEdit,
 * from stepEdit or made directly, while they write. Moving the active step goes through
 * DataManager and ends with a stepsChanged notification.
 */
#include "model/StepManager.h"

#include "achievements/AchievementManager.h"
#include "model/DataManager.h"
#include "keys/DocumentIds.h"

#include <unordered_map>

namespace vantor
{
namespace
{
// An invalid tree (no node for the step) has no children, so it yields an empty list; a slice
// without uniqueId reads as 0.
StepManager::IdList readSliceIds (const juce::ValueTree& step)
{
    StepManager::IdList ids;
    ids.ensureStorageAllocated (step.getNumChildren());
    for (const auto& slice : step)
        ids.add (static_cast<juce::int64> (slice.getProperty (DocumentIds::uniqueId, 0)));
    return ids;
}

// Order counts: a node holding ids [1, 2] does not hold exactly [2, 1], and such a node is
// rewritten.
bool holdsExactly (const juce::ValueTree& step, const StepManager::IdList& ids)
{
    if (step.getNumChildren() != ids.size())
        return false;
    for (int i = 0; i < ids.size(); ++i)
    {
        const auto slice = step.getChild (i);
        if (slice.getType() != DocumentIds::slice || static_cast<juce::int64> (slice.getProperty (DocumentIds::uniqueId, 0)) != ids.getUnchecked (i))
            return false;
    }
    return true;
}
} // namespace

/** The step nodes of one sequence by number, so that edits over many steps find each node
    without scanning the list again. When several nodes share a number the later one counts, as
    DataManager::getStep decides. */
class StepManager::StepIndex
{
public:
    // A step without an index property is filed under -1, so it is never found for a real step
    // number.
    explicit StepIndex (const juce::ValueTree& sequence) : steps (sequence.getChildWithName (DocumentIds::steps))
    {
        for (const auto& step : steps)
            nodes[static_cast<int> (step.getProperty (DocumentIds::index, -1))] = step;
    }

    // An unknown number gives an invalid tree, which callers treat as "no node".
    juce::ValueTree find (int number) const
    {
        const auto found = nodes.find (number);
        return found != nodes.end() ? found->second : juce::ValueTree();
    }

    /** Appends a new, empty node for the number (and the "steps" list when it is missing). */
    juce::ValueTree create (juce::ValueTree& sequence, int number, juce::UndoManager* undo)
    {
        // The cached list is invalid when the sequence had no "steps" child when the index was
        // built.
        if (! steps.isValid())
            steps = sequence.getOrCreateChildWithName (DocumentIds::steps, undo);

        juce::ValueTree step (DocumentIds::step);
        step.setProperty (DocumentIds::index, number, nullptr);
        steps.appendChild (step, undo);
        // Registering the node keeps later finds within the same edit from creating a second node
        // for the number.
        nodes[number] = step;
        return step;
    }

    IdList getSliceIds (int number) const { return readSliceIds (find (number)); }

private:
    juce::ValueTree steps;
    std::unordered_map<int, juce::ValueTree> nodes;
};

StepManager::StepManager (DataManager* data, const PanelList* registeredPanels, AchievementManager* achievementManager)
    : dataManager (data), panels (registeredPanels), achievements (achievementManager)
{
}

//==============================================================================
StepManager::IdList StepManager::getStepSliceIds (int sequence, int step)
{
    return readSliceIds (DataManager::getStep (dataManager->getSequence (sequence), step));
}

void StepManager::setStepSliceIds (int sequence, int step, const IdList& ids)
{
    auto tree = dataManager->getSequence (sequence);
    // A fresh index per call, because the tree may have changed since any earlier index was built.
    StepIndex index (tree);
    replaceSlices (tree, index, step, ids);
}

void StepManager::setStepSliceIdsInActiveSequence (int step, const IdList& ids)
{
    setStepSliceIds (dataManager->getActiveSequence(), step, ids);
}

void StepManager::setActiveSequenceSteps (const juce::Array<IdList>& steps)
{
    auto sequence = dataManager->getSequence (dataManager->getActiveSequence());
    StepIndex index (sequence);
    // Step i receives steps[i]; steps beyond the array are left as they are.
    for (int i = 0; i < steps.size(); ++i)
        replaceSlices (sequence, index, i, steps.getReference (i));
}

void StepManager::replaceSlices (juce::ValueTree sequence, StepIndex& index, int step, const IdList& ids)
{
    // An invalid sequence or a negative step number changes nothing.
    if (! sequence.isValid() || step < 0)
        return;

    auto* undo = &dataManager->getUndoManager();
    auto node = index.find (step);
    // A node already holding exactly these ids is left untouched, so no undo action is recorded
    // for it.
    const bool unchanged = node.isValid() && holdsExactly (node, ids);

    if (node.isValid() && ! unchanged)
        node.removeAllChildren (undo);
    else if (! node.isValid())
        node = index.create (sequence, step, undo);

    // The last step number is only ever raised here: with last at 7, writing step 9 sets it to 9,
    // and writing step 3 leaves it at 7. This runs even for an unchanged node.
    if (DataManager::getLastStep (sequence) < step)
        sequence.getChildWithName (DocumentIds::steps).setProperty (DocumentIds::last, step, undo);

    if (unchanged)
        return;

    // Duplicated ids each become their own slice child.
    for (auto id : ids)
    {
        juce::ValueTree slice (DocumentIds::slice);
        // The property is set on the detached child without undo; the append below records the
        // whole child.
        slice.setProperty (DocumentIds::uniqueId, id, nullptr);
        node.appendChild (slice, undo);
    }
}

void StepManager::setLastStep (int last)
{
    auto* undo = &dataManager->getUndoManager();
    auto sequence = dataManager->getSequence (dataManager->getActiveSequence());
    auto steps = sequence.getOrCreateChildWithName (DocumentIds::steps, undo);
    steps.setProperty (DocumentIds::last, last, undo);

    // Walking down from the end keeps removals from shifting children not yet visited; a step
    // without an index reads as 0, which is never above a last of 0 or more.
    for (int i = steps.getNumChildren(); --i >= 0;)
        if (static_cast<int> (steps.getChild (i).getProperty (DocumentIds::index, 0)) > last)
            steps.removeChild (i, undo);

    notifyPanels (panels, { &UpdateableComponent::stepsChanged, &UpdateableComponent::sequencesChanged });
}

int StepManager::getLastStep()
{
    return DataManager::getLastStep (dataManager->getSequence (dataManager->getActiveSequence()));
}

int StepManager::getActiveStepIndex()
{
    return dataManager->getActiveStep();
}

StepManager::IdList StepManager::getActiveStepSliceIds()
{
    return getStepSliceIds (dataManager->getActiveSequence(), dataManager->getActiveStep());
}

//==============================================================================
void StepManager::setActiveStepSliceIds (const IdList& ids)
{
    setStepSliceIdsAsEdit (dataManager->getActiveSequence(), dataManager->getActiveStep(), ids);
}

void StepManager::setStepSliceIdsAsEdit (int sequence, int step, const IdList& ids)
{
    const auto edit = stepEdit ("Set Current Step");
    setStepSliceIds (sequence, step, ids);
}

void StepManager::clearSequence()
{
    const auto edit = stepEdit ("Clear Sequence");
    auto sequence = dataManager->getSequence (dataManager->getActiveSequence());
    StepIndex index (sequence);
    const int last = DataManager::getLastStep (sequence);
    // Steps 0 through last each get an empty node, including steps that had none.
    for (int i = 0; i <= last; ++i)
        replaceSlices (sequence, index, i, {});
}

void StepManager::fillSequence (bool pingPong)
{
    const auto edit = stepEdit ("Fill Sequence");
    auto sequence = dataManager->getSequence (dataManager->getActiveSequence());
    StepIndex index (sequence);
    const int last = DataManager::getLastStep (sequence);

    // Finds the highest step holding slices, stopping at 0 even when step 0 is empty. With last 7
    // and steps 0 to 2 lit, lastLit is 2 and steps 3 to 7 get filled.
    int lastLit = last;
    while (lastLit > 0 && index.find (lastLit).getNumChildren() == 0)
        --lastLit;

    // Ping-pong starts one below the last lit step and moves down. With lastLit 2 the targets 3 to
    // 7 get steps 1, 0, 1, 2, 1, as the direction turns at 0 and at lastLit. With lastLit 0 every
    // target gets step 0.
    int source = juce::jmax (lastLit - 1, 0);
    int direction = -1;
    for (int target = lastLit + 1; target <= last; ++target)
    {
        if (pingPong)
        {
            // Every source is at or below lastLit, below every target, so no source has been
            // overwritten when it is read.
            replaceSlices (sequence, index, target, index.getSliceIds (source));
            if (source == 0 || source == lastLit)
                direction = -direction;
            source = juce::jlimit (0, lastLit, source + direction);
        }
        else
        {
            // Repeat maps each target onto the lit part cyclically: with lastLit 2, targets 3, 4,
            // 5 and 6 take steps 0, 1, 2 and 0.
            replaceSlices (sequence, index, target, index.getSliceIds (target % (lastLit + 1)));
        }
    }
}

int StepManager::changeStepCount (int last)
{
    // An out-of-range count opens no edit and returns the current last step number.
    if (last < 0 || last > DataManager::maxStepNumber)
        return getLastStep();

    {
        // setLastStep tells the panels itself, before the file is written.
        const DocumentEdit edit (*dataManager, "Change Step Count", DocumentEdit::Touches::sequences);
        // The inner scope ends the edit before the achievement is counted.
        setLastStep (last);
    }
    // Fires for counts above 63 steps.
    if (last > 62)
        countAchievementEvent (achievements, Achievement::showingOff);
    return getLastStep();
}

int StepManager::removeStep()
{
    // With last step 0 this asks for -1, which is refused, so the result stays 0.
    return changeStepCount (getLastStep() - 1);
}

int StepManager::addStep()
{
    // The achievement is counted whether or not the new count was accepted.
    const int last = changeStepCount (getLastStep() + 1);
    countAchievementEvent (achievements, Achievement::repetitiveStrain);
    return last;
}

void StepManager::copyStep (int from, int to, bool multi)
{
    if (from == to || from < 0 || to < 0 || to > DataManager::maxStepNumber)
        return;

    DocumentEdit edit (*dataManager, multi ? "Multi Copy Step" : "Copy Step", DocumentEdit::Touches::sequences);
    auto sequence = dataManager->getSequence (dataManager->getActiveSequence());
    StepIndex index (sequence);
    // The source ids are read before any write, so they stay as they were even when the source
    // step itself is among the targets.
    const auto ids = index.getSliceIds (from);

    if (! multi)
    {
        replaceSlices (sequence, index, to, ids);
    }
    else
    {
        // Writes every step at a multiple of the distance from the source, wrapped at the step
        // count. With from 1, to 4 and last 7 the distance is 3 and steps 1, 4 and 7 get the ids;
        // k = 3 would reach 9 > 7 and stops.
        const int distance = std::abs (from - to);
        for (int k = 0; k * distance <= DataManager::getLastStep (sequence); ++k)
            replaceSlices (sequence, index, (from + k * distance) % (DataManager::getLastStep (sequence) + 1), ids);

        if (distance == 3)
            countAchievementEvent (achievements, Achievement::waltzingMathilda);
        if (distance == 1)
            countAchievementEvent (achievements, Achievement::overAndOver);
    }

    // The edit is committed before the active step moves; skipToStep is called with false, so it
    // opens no transaction of its own.
    edit.commit();
    skipToStep (to, false);
}

void StepManager::skipToStep (int step, bool asTransaction)
{
    if (step > DataManager::maxStepNumber)
        return;

    if (asTransaction)
        dataManager->getUndoManager().beginNewTransaction ("Skip To Step");

    // Only a different step is set, but the panels are told in either case.
    if (step != dataManager->getActiveStep())
    {
        dataManager->setActiveStep (step);
        dataManager->getActiveStep(); // brings a step beyond the sequence back to its last step
    }
    notifySteps();
}

void StepManager::previousStep()
{
    // previousStep always starts its own "Skip To Step" transaction; stepping back from step 0
    // wraps to the last step.
    dataManager->getUndoManager().beginNewTransaction ("Skip To Step");
    const int target = dataManager->getActiveStep() - 1;
    skipToStep (target < 0 ? getLastStep() : target, false);
}

void StepManager::nextStep (bool asTransaction)
{
    if (asTransaction)
        dataManager->getUndoManager().beginNewTransaction ("Skip To Step");
    const int target = dataManager->getActiveStep() + 1;
    // Stepping past the last step wraps to step 0.
    skipToStep (target > getLastStep() ? 0 : target, false);
}

//==============================================================================
DocumentEdit StepManager::stepEdit (const juce::String& transactionName)
{
    // Step edits touch the sequences and tell the registered panels stepsChanged.
    return { *dataManager, transactionName, DocumentEdit::Touches::sequences, panels, { &UpdateableComponent::stepsChanged } };
}

void StepManager::notifySteps()
{
    notifyPanels (panels, { &UpdateableComponent::stepsChanged });
}
} // namespace vantor
