/*
 * Builds the exchange trees the plugins read from the document and hands them to an
 * ExchangeFileWriter rooted in the preferences folder, which writes them off the message thread.
 * Slices and views are built as fresh trees and written only when changed. Sequences are
 * serialised straight from the document into a reused buffer and written every time, after the
 * sequence achievements are counted.
 */
#include "DataManager.h"

#include "AchievementManager.h"
#include "DocumentIds.h"
#include "ValueTreeStreamWriter.h"
#include "ViewManager.h"

namespace
{
const juce::Identifier slicesRoot { "slices" };
const juce::Identifier outputType { "output" };
const juce::Identifier nameKey { "name" };
const juce::Identifier enabledKey { "enabled" };
const juce::Identifier patternType { "Pattern" };

/** The "sequences.dat" stream: the document's "sequences" node as a deep copy would write it
    after the first "grid" and the first "Pattern" child of every sequence were removed. It is
    serialised straight from the document, which costs the message thread less than a copy
    would, and the bytes are a snapshot that nothing can change while the worker writes them. */
juce::MemoryBlock serialiseSequences (const juce::ValueTree& sequences, juce::MemoryBlock storage, size_t expectedSize)
{
    ValueTreeStreamWriter writer (std::move (storage), expectedSize);
    writer.writeTypeAndProperties (sequences);
    writer.writeCompressedInt (sequences.getNumChildren());

    for (const auto& sequence : sequences)
    {
        const auto grid = sequence.getChildWithName (DocumentIds::grid);
        const auto pattern = sequence.getChildWithName (patternType);

        writer.writeTypeAndProperties (sequence);
        // The child count must match the children written below: a sequence with five children,
        // one of them "grid" and one "Pattern", announces 3.
        writer.writeCompressedInt (sequence.getNumChildren() - (grid.isValid() ? 1 : 0) - (pattern.isValid() ? 1 : 0));
        // Only the first child of each type is skipped; a second "grid" or "Pattern" child is
        // written like any other.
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
}

DataManager::~DataManager()
{
    // Blocks so that every write requested before destruction still reaches the preferences
    // folder.
    exchangeFiles.waitUntilIdle();
}

void DataManager::writeExchangeFile (juce::ValueTree tree, const juce::String& name, bool onlyIfChanged)
{
    exchangeFiles.write (name, std::move (tree), onlyIfChanged);
}

void DataManager::waitForExchangeFiles()
{
    exchangeFiles.waitUntilIdle();
}

juce::ValueTree DataManager::createSlicesTree()
{
    juce::ValueTree slices (slicesRoot);
    for (const auto& screen : getOrCreateChild (DocumentIds::screens))
    {
        for (const auto& slice : screen)
        {
            // A deep copy, so stripping the output child and properties leaves the document
            // untouched and the tree stays private to the write, as writeExchangeFile requires.
            auto copy = slice.createCopy();
            copy.removeChild (copy.getChildWithName (outputType), nullptr);
            copy.removeProperty (nameKey, nullptr);
            copy.removeProperty (enabledKey, nullptr);
            slices.appendChild (copy, nullptr);
        }
    }
    return slices;
}

void DataManager::writeSlicesFileIfChanged()
{
    writeExchangeFile (createSlicesTree(), "slices", true);
}

void DataManager::writeViewsFile()
{
    writeExchangeFile (ViewManager::createExchangeTree (getOrCreateChild (DocumentIds::views),
                                                        getOrCreateChild (DocumentIds::screens)),
                       "views", true);
}

void DataManager::writeSequencesFile()
{
    const auto sequences = getOrCreateChild (DocumentIds::sequences);
    countSequenceAchievements (sequences);

    // The expected size is the last written size plus an eighth, so the first write expects 256 +
    // 32 = 288. The writer's spare buffer is reused as storage.
    auto bytes = serialiseSequences (sequences, exchangeFiles.takeSpareBuffer(), lastSequencesSize + lastSequencesSize / 8);
    lastSequencesSize = bytes.getSize();
    // false: sequences are rewritten even when nothing changed.
    exchangeFiles.writeSerialised ("sequences", std::move (bytes), false);
}

void DataManager::countSequenceAchievements (const juce::ValueTree& sequences)
{
    if (achievements == nullptr)
        return;

    int fourStepSequences = 0;
    for (const auto& sequence : sequences)
        if (static_cast<int> (sequence.getChildWithName (DocumentIds::steps)[DocumentIds::last]) == 3)
            ++fourStepSequences;

    // Exactly four such sequences, or exactly 16 sequences, are needed. Each later write that
    // meets them calls progress again, which does nothing once the achievement is unlocked.
    if (fourStepSequences == 4)
        achievements->getAchievement (Achievement::fourToTheFloor).progress();
    if (sequences.getNumChildren() == 16)
        achievements->getAchievement (Achievement::fullHouse).progress();
}
