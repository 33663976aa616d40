/*
 * Reads and edits the document's "sequences" node through DataManager, which also holds the active
 * sequence and step positions. Panels name sequences by the uid property, so most methods first
 * map a uid to a list position with findSequence. Each edit builds a DocumentEdit, usually through
 * listEdit, before it touches the tree or the active position, and keeps it to the end of the
 * method. Tree changes go through the data manager's undo manager. Refused edits report through
 * tellListIsFull.
 */
#include "model/SequenceManager.h"

#include "achievements/AchievementManager.h"
#include "io/TextNumbers.h"
#include "model/DataManager.h"
#include "keys/DocumentIds.h"
#include "store/Uid.h"

#include <unordered_set>

namespace vantor
{
namespace
{
juce::int64 uidOf (const juce::ValueTree& sequence)
{
    // A sequence without a uid property reads as 0.
    return static_cast<juce::int64> (sequence.getProperty (DocumentIds::uid));
}
} // namespace

SequenceManager::SequenceManager (DataManager* data, const PanelList* registeredPanels, AchievementManager* achievementManager)
    : dataManager (data), panels (registeredPanels), achievements (achievementManager)
{
}

juce::ValueTree SequenceManager::getSequences()
{
    return dataManager->getOrCreateChild (DocumentIds::sequences);
}

int SequenceManager::findSequence (juce::int64 uid)
{
    auto sequences = getSequences();
    // A linear scan: the first sequence with the uid wins, and the result is -1 when none has it.
    for (int i = 0; i < sequences.getNumChildren(); ++i)
        if (uidOf (sequences.getChild (i)) == uid)
            return i;
    return -1;
}

//==============================================================================
int SequenceManager::getNumSequences()
{
    return getSequences().getNumChildren();
}

int SequenceManager::getActiveSequenceIndex()
{
    return dataManager->getActiveSequence();
}

juce::Array<juce::int64> SequenceManager::getSequenceIds()
{
    juce::Array<juce::int64> ids;
    for (const auto& sequence : getSequences())
        ids.add (uidOf (sequence));
    return ids;
}

juce::String SequenceManager::getSequenceName (juce::int64 uid)
{
    const int position = findSequence (uid);
    return position < 0 ? juce::String ("Non-Existent Sequence?") : getSequences().getChild (position)[DocumentIds::name].toString();
}

juce::String SequenceManager::getActiveSequenceName()
{
    const int active = dataManager->getActiveSequence();
    auto sequence = dataManager->getSequence (active);
    // An unnamed sequence shows its one-based position: active 0 gives "Sequence 1".
    if (! sequence.hasProperty (DocumentIds::name))
        return "Sequence " + juce::String (active + 1);
    return sequence[DocumentIds::name].toString();
}

juce::Array<juce::int64> SequenceManager::getUsedSliceIds()
{
    juce::Array<juce::int64> used;
    // seen filters out repeats, while used keeps the order of first appearance, walking the steps
    // and then the slices within each step.
    std::unordered_set<juce::int64> seen;
    auto sequence = getSequences().getChild (dataManager->getActiveSequence());
    for (const auto& step : sequence.getChildWithName (DocumentIds::steps))
        for (const auto& slice : step)
        {
            // A slice without uniqueId counts as id 0.
            const auto id = static_cast<juce::int64> (slice.getProperty (DocumentIds::uniqueId, 0));
            if (seen.insert (id).second)
                used.add (id);
        }
    return used;
}

//==============================================================================
void SequenceManager::setSequenceName (juce::int64 uid, const juce::String& name)
{
    auto sequences = getSequences();
    for (int i = 0; i < sequences.getNumChildren(); ++i)
    {
        auto sequence = sequences.getChild (i);
        // The loop does not stop at a match: every sequence with this uid gets its own Change Name
        // edit and its own achievement check.
        if (uidOf (sequence) != uid)
            continue;

        // Only sequencesChanged is notified, since a name change leaves the steps alone.
        DocumentEdit edit (*dataManager, "Change Name", DocumentEdit::Touches::sequences, panels,
                           { &UpdateableComponent::sequencesChanged });
        sequence.setProperty (DocumentIds::name, name, &dataManager->getUndoManager());
        edit.commit();
        if (name == "BlinkyBlink")
            countAchievementEvent (achievements, Achievement::blinkyBlink);
    }
}

void SequenceManager::setActiveSequenceName (const juce::String& name)
{
    setSequenceName (uidOf (dataManager->getSequence (dataManager->getActiveSequence())), name);
}

void SequenceManager::copySequence (juce::int64 uid, int index)
{
    const int source = findSequence (uid);
    if (source < 0)
        return;
    // Checked before any DocumentEdit is built, so a refused copy builds none.
    if (getNumSequences() >= DataManager::maxSequences)
    {
        tellListIsFull ("copied");
        return;
    }

    const auto edit = listEdit ("Copy Sequence");
    auto& undo = dataManager->getUndoManager();

    auto sequences = getSequences();
    auto copy = sequences.getChild (source).createCopy();
    // The copy is not in the tree yet, so its new uid needs no undo step; the addChild below
    // records it together with the copy.
    copy.setProperty (DocumentIds::uid, createUid(), nullptr);

    // The drop index counts positions without the source. Copying B (position 1) of A B C D to
    // index 2 gives position 3, which yields A B C B' D. An index out of range appends.
    int position = index >= source ? index + 1 : index;
    if (position < 0 || position > sequences.getNumChildren())
        position = sequences.getNumChildren();
    sequences.addChild (copy, position, &undo);

    dataManager->setActiveSequence (position);
    dataManager->setActiveStep (0);
}

void SequenceManager::moveSequence (juce::int64 uid, int index)
{
    const int source = findSequence (uid);
    if (source < 0 || source == index)
        return;

    const auto edit = listEdit ("Change Sequence Order");
    auto& undo = dataManager->getUndoManager();

    auto sequences = getSequences();
    const int lastPosition = sequences.getNumChildren() - 1;
    // Unlike copySequence, the index is used as it stands; anything outside 0 to the last position
    // moves the sequence to the end.
    const int target = index < 0 || index > lastPosition ? lastPosition : index;
    // Read before the move. The step is reset to 0 only when another sequence becomes active;
    // moving the active sequence keeps its step.
    const bool wasActive = source == dataManager->getActiveSequence();
    sequences.moveChild (source, target, &undo);

    if (! wasActive)
        dataManager->setActiveStep (0);
    dataManager->setActiveSequence (target);
}

void SequenceManager::removeSequence (juce::int64 uid)
{
    const int position = findSequence (uid);
    if (position < 0)
        return;

    const auto edit = listEdit ("Remove Sequence");
    auto& undo = dataManager->getUndoManager();

    const int active = dataManager->getActiveSequence();
    // Removing the active sequence or one before it shifts the active position back by one,
    // clamped to 0. With active 3, removing position 1 gives 2, which is still the same sequence.
    if (position <= active)
    {
        dataManager->setActiveSequence (juce::jmax (active - 1, 0));
        dataManager->setActiveStep (0);
    }
    getSequences().removeChild (position, &undo);
}

void SequenceManager::removeLastSequence()
{
    const auto ids = getSequenceIds();
    if (! ids.isEmpty())
        removeSequence (ids.getLast());
}

void SequenceManager::addSequence()
{
    const int count = getNumSequences();
    if (count >= DataManager::maxSequences)
    {
        tellListIsFull ("added");
        return;
    }

    const auto edit = listEdit ("Add Sequence");
    // The returned tree is dropped; the call is made only for the sequence it provides at position
    // count.
    dataManager->getSequence (count);
    dataManager->setActiveSequence (count);
    dataManager->setActiveStep (0);
}

void SequenceManager::skipToSequence (int index)
{
    if (index >= DataManager::maxSequences)
        return;

    // Moving the active sequence writes nothing; only sequences it creates are an edit of the file.
    const bool createsSequences = index >= getNumSequences();
    // Both hooks are told even when nothing is written, because the active sequence and step
    // change.
    const DocumentEdit edit (*dataManager, "Skip To Sequence",
                             createsSequences ? DocumentEdit::Touches::sequences : DocumentEdit::Touches::none, panels,
                             { &UpdateableComponent::stepsChanged, &UpdateableComponent::sequencesChanged });
    if (createsSequences)
        dataManager->getSequence (index);

    dataManager->setActiveSequence (index);
    dataManager->setActiveStep (0);
}

void SequenceManager::previousSequence()
{
    const int target = dataManager->getActiveSequence() - 1;
    // Wraps from the first sequence to the last.
    skipToSequence (target < 0 ? getNumSequences() - 1 : target);
}

void SequenceManager::nextSequence()
{
    const int target = dataManager->getActiveSequence() + 1;
    // Wraps from the last sequence to the first.
    skipToSequence (target >= getNumSequences() ? 0 : target);
}

//==============================================================================
void SequenceManager::tellListIsFull (const juce::String& refusedEdit)
{
    dataManager->getUiBehaviour().showMessage (
        "Sequence list full",
        "The show already has " + TextNumbers::withThousandsSeparators (DataManager::maxSequences)
            + " sequences, the most it can hold, so no sequence was " + refusedEdit + ".",
        { "OK" });
}

DocumentEdit SequenceManager::listEdit (const juce::String& transactionName)
{
    // Both hooks are told, steps first, because adding, copying, moving or removing a sequence can
    // change the active step.
    return { *dataManager, transactionName, DocumentEdit::Touches::sequences, panels,
             { &UpdateableComponent::stepsChanged, &UpdateableComponent::sequencesChanged } };
}
} // namespace vantor
