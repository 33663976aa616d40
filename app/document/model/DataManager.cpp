/*
 * Keeps the active sequence and step within what the document holds, creates sequences on demand,
 * and turns edits into the exchange files that the plugins read. The first user edit ends the hold
 * on the exchange files and writes the sequences, slices and views files at once. Each write
 * function does nothing while the files are held. Otherwise it serialises into a spare buffer
 * sized from the previous write and hands the bytes to exchangeFiles.
 */
#include "model/DataManager.h"

#include "achievements/AchievementManager.h"
#include "keys/DocumentIds.h"
#include "store/Uid.h"
#include "io/ValueTreeStreamWriter.h"
#include "model/ExchangeValueForm.h"
#include "model/SlicesExchange.h"

#include <utility>

namespace vantor
{
namespace
{
/** The "sequences.dat" stream: the document's "sequences" node as a deep copy would write it
    after the first "grid" and the first "Pattern" child of every sequence were removed. It is
    serialised straight from the document, which costs the message thread less than a copy
    would, and the bytes are a snapshot that nothing can change while the worker writes them.
    Values are written in the form of ExchangeValueForm. */
juce::MemoryBlock serialiseSequences (const juce::ValueTree& sequences, juce::MemoryBlock storage, size_t expectedSize)
{
    // The capacity asked for is only a starting size; the writer grows past it when the tree is
    // larger.
    ValueTreeStreamWriter writer (std::move (storage), expectedSize);
    writer.setTextForm (&ExchangeValueForm::numberFor);
    writer.writeTypeAndProperties (sequences);
    writer.writeCompressedInt (sequences.getNumChildren());

    for (const auto& sequence : sequences)
    {
        // getChildWithName returns only the first child of that type, or an invalid tree when
        // there is none; any further grid or Pattern children are written like any other child.
        const auto grid = sequence.getChildWithName (DocumentIds::grid);
        const auto pattern = sequence.getChildWithName (DocumentIds::Pattern);

        writer.writeTypeAndProperties (sequence);
        // The count must match the children written below: a sequence with five children, one grid
        // and no Pattern declares 4. An invalid grid or pattern equals no child, so no other child
        // is skipped.
        writer.writeCompressedInt (sequence.getNumChildren() - (grid.isValid() ? 1 : 0) - (pattern.isValid() ? 1 : 0));
        for (const auto& child : sequence)
            if (child != grid && child != pattern)
                writer.writeTree (child);
    }
    return writer.takeBytes();
}
} // namespace

DataManager::DataManager (AchievementManager* achievementManager)
    : FileLess ("3.9.0"),
      achievements (achievementManager),
      exchangeFiles (getPreferencesFile().getParentDirectory())
{
    exchangeFiles.onLastingFailure = [this] (const juce::File& file, const juce::String& reason)
    {
        tellExchangeFileFailure (file, reason);
    };
}

DataManager::~DataManager()
{
    exchangeFiles.waitUntilIdle();
}

juce::UndoManager& DataManager::getUndoManager()
{
    return getOrCreateUndoManager();
}

juce::ValueTree DataManager::getAppState()
{
    return getOrCreateChild (DocumentIds::appState);
}

int DataManager::getActiveSequence()
{
    // The stored index is clamped to the sequences that exist, capped at maxSequences: a stored 7
    // with three sequences gives 2, and with no sequences gives 0.
    const int stored = getAppState()[DocumentIds::activeSequence];
    const int existing = juce::jmin (getOrCreateChild (DocumentIds::sequences).getNumChildren(), maxSequences);
    return juce::jlimit (0, juce::jmax (existing - 1, 0), stored);
}

void DataManager::setActiveSequence (int index)
{
    getAppState().setProperty (DocumentIds::activeSequence, index, getExistingUndoManager());
    // The index is stored as given, without clamping; any index above 15 counts an achievement
    // event.
    if (index > 15)
        countAchievementEvent (achievements, Achievement::waitTheresMore);
}

int DataManager::getActiveStep()
{
    auto appState = getAppState();
    const int stored = appState[DocumentIds::activeStep];
    const int last = getLastStep (getSequence (getActiveSequence()));

    // A stored step past the sequence's last step is written back as the last step through the
    // undo manager: a stored 20 with a last step of 15 stores and returns 15. A negative stored
    // step returns 0 and is not written back.
    if (last < stored)
    {
        appState.setProperty (DocumentIds::activeStep, last, getExistingUndoManager());
        return last;
    }
    return juce::jmax (stored, 0);
}

void DataManager::setActiveStep (int step)
{
    getAppState().setProperty (DocumentIds::activeStep, step, getExistingUndoManager());
}

juce::ValueTree DataManager::getSequence (int index)
{
    auto sequences = getOrCreateChild (DocumentIds::sequences);
    // A negative index, or one at or past maxSequences, returns an invalid tree; an index between
    // the current count and that limit creates every missing sequence up to it.
    if (index < 0)
        return {};
    if (index < sequences.getNumChildren())
        return sequences.getChild (index);
    if (index >= maxSequences)
        return {};

    auto* undo = getExistingUndoManager();
    juce::ValueTree created;
    // Each new sequence is named from the count before it is appended: with two sequences and
    // index 4, the names run from Sequence 3 to Sequence 5, and the last one is returned. Only the
    // append goes through the undo manager.
    while (sequences.getNumChildren() <= index)
    {
        created = juce::ValueTree (DocumentIds::sequence);
        created.setProperty (DocumentIds::name, "Sequence " + juce::String (sequences.getNumChildren() + 1), nullptr);
        created.setProperty (DocumentIds::uid, createUid(), nullptr);

        juce::ValueTree steps (DocumentIds::steps);
        steps.setProperty (DocumentIds::last, defaultLastStep, nullptr);
        created.appendChild (steps, nullptr);
        sequences.appendChild (created, undo);
    }
    return created;
}

juce::ValueTree DataManager::getStep (const juce::ValueTree& sequence, int number)
{
    juce::ValueTree found;
    // Steps are matched by their index property, not by their position. When several match, the
    // last one wins, and a step without an index reads as -1.
    for (const auto& step : sequence.getChildWithName (DocumentIds::steps))
        if (static_cast<int> (step.getProperty (DocumentIds::index, -1)) == number)
            found = step;
    return found;
}

int DataManager::getLastStep (const juce::ValueTree& sequence)
{
    const int last = sequence.getChildWithName (DocumentIds::steps).getProperty (DocumentIds::last, defaultLastStep);
    // A missing steps node or last property gives defaultLastStep, and any value is clamped to the
    // range from 0 to maxStepNumber.
    return juce::jlimit (0, maxStepNumber, last);
}

void DataManager::documentChanged (ChangeOrigin origin)
{
    constexpr juce::int64 twentyThreeHoursMs = 23LL * 60 * 60 * 1000;
    if (achievements != nullptr && achievements->getRunningTimeMs() > twentyThreeHoursMs)
        countAchievementEvent (achievements, Achievement::marathon);

    if (origin == ChangeOrigin::user)
    {
        // From the first edit on, the plugins follow this document, all of it at once.
        if (areExchangeFilesHeld())
        {
            stopHoldingExchangeFiles();
            writeSequencesFile();
            writeSlicesFileIfChanged();
            writeViewsFile();
        }
        resumeSaving();
    }
    markUnsaved();
}

bool DataManager::exchangeFilesHoldLatestEdits() const
{
    return ! areExchangeFilesHeld() && exchangeFiles.hasWrittenEverything();
}

void DataManager::tellExchangeFileFailure (const juce::File& file, const juce::String& reason)
{
    tellFailureOnce (file, reason,
                     "I couldn't save " + file.getFullPathName() + ": " + reason
                         + ". The plugins don't show your latest edits; I'll keep trying to write it.");
}

void DataManager::writeExchangeFile (juce::ValueTree tree, const juce::String& name, bool onlyIfChanged)
{
    if (! areExchangeFilesHeld())
        exchangeFiles.write (name, std::move (tree), onlyIfChanged);
}

void DataManager::waitForExchangeFiles()
{
    exchangeFiles.waitUntilIdle();
}

juce::ValueTree DataManager::createSlicesTree()
{
    juce::ValueTree slices (DocumentIds::slices);
    for (const auto& screen : getOrCreateChild (DocumentIds::screens))
    {
        for (const auto& slice : screen)
        {
            auto copy = slice.createCopy();
            copy.removeChild (copy.getChildWithName (DocumentIds::output), nullptr);
            copy.removeProperty (DocumentIds::name, nullptr);
            copy.removeProperty (DocumentIds::enabled, nullptr);
            ExchangeValueForm::apply (copy);
            slices.appendChild (copy, nullptr);
        }
    }
    return slices;
}

juce::MemoryBlock DataManager::serialiseSlicesFile()
{
    auto bytes = SlicesExchange::serialise (SlicesExchange::screensOf (getOrCreateChild (DocumentIds::screens)),
                                            exchangeFiles.takeSpareBuffer(), lastSlicesSize + lastSlicesSize / 8);
    lastSlicesSize = bytes.getSize();
    return bytes;
}

void DataManager::offerSlicesFile (juce::Array<juce::ValueTree> screens, juce::MemoryBlock bytes)
{
    slicesFileOffer = SlicesFileOffer { std::move (screens), std::move (bytes) };
}

void DataManager::writeSlicesFileIfChanged()
{
    // An offer is good for the one write that follows it, and only while "screens" holds the
    // very trees it was made from.
    if (areExchangeFilesHeld())
        return; // an offer stays for the write that ends the hold

    // The offer is taken out even when it does not match, so a stale offer is never used by a
    // later write.
    auto offer = std::exchange (slicesFileOffer, std::nullopt);
    // The comparison is between the screen trees themselves, so any screen added, removed or
    // swapped since the offer was made causes the slices to be serialised again.
    if (offer.has_value() && offer->screens == SlicesExchange::screensOf (getOrCreateChild (DocumentIds::screens)))
    {
        lastSlicesSize = offer->bytes.getSize();
        exchangeFiles.writeSerialised ("slices", std::move (offer->bytes), true);
        return;
    }
    exchangeFiles.writeSerialised ("slices", serialiseSlicesFile(), true);
}

void DataManager::offerSetupIds (juce::Array<juce::ValueTree> screens, juce::Array<ViewsExchange::ScreenIds> ids)
{
    viewsExchange.offerSetupIds (std::move (screens), std::move (ids));
}

void DataManager::writeViewsFile()
{
    if (areExchangeFilesHeld())
        return;

    const auto views = getOrCreateChild (DocumentIds::views);
    exchangeFiles.writeSerialised ("views",
                                   viewsExchange.serialise (views, getOrCreateChild (DocumentIds::screens), viewRevisions,
                                                            exchangeFiles.takeSpareBuffer()),
                                   true);
}

void DataManager::writeSequencesFile()
{
    if (areExchangeFilesHeld())
        return;

    const auto sequences = getOrCreateChild (DocumentIds::sequences);
    countSequenceAchievements (sequences);

    auto bytes = serialiseSequences (sequences, exchangeFiles.takeSpareBuffer(), lastSequencesSize + lastSequencesSize / 8);
    lastSequencesSize = bytes.getSize();
    // Unlike the slices and views files, the sequences file is written even when its bytes match
    // the last file.
    exchangeFiles.writeSerialised ("sequences", std::move (bytes), false);
}

void DataManager::countSequenceAchievements (const juce::ValueTree& sequences)
{
    int fourStepSequences = 0;
    for (const auto& sequence : sequences)
        if (static_cast<int> (sequence.getChildWithName (DocumentIds::steps)[DocumentIds::last]) == 3)
            ++fourStepSequences;

    if (fourStepSequences == 4)
        countAchievementEvent (achievements, Achievement::fourToTheFloor);
    if (sequences.getNumChildren() == 16)
        countAchievementEvent (achievements, Achievement::fullHouse);
}
} // namespace vantor
