#pragma once

#include "ExchangeFileWriter.h"
#include "FileLess.h"

class AchievementManager;

/** The document as the rest of the model sees it: the store plus the operations every part
    needs. So far: the exchange files the plugins read ("slices.dat", "views.dat",
    "sequences.dat" in the preferences folder), written off the message thread. */
class DataManager : public FileLess
{
public:
    /** Opens the last used document (see FileLess) with the minimum version "3.9.0".
        `achievements` is not owned and may be nullptr (nothing is counted then). */
    explicit DataManager (AchievementManager* achievements);

    /** Waits for the exchange-file writes still running, then closes the store. */
    ~DataManager() override;

    /** Writes "<name>.dat" on a background thread and returns at once. The tree must be private
        to this write (built or deep-copied for it). With `onlyIfChanged` a file that already
        holds an equivalent tree is left alone and keeps its modification time. */
    void writeExchangeFile (juce::ValueTree tree, const juce::String& name, bool onlyIfChanged);

    /** The "slices.dat" tree: every slice of every screen, in order, without its output side,
        name and enabled state. */
    juce::ValueTree createSlicesTree();

    /** "slices.dat", only if its content changed. */
    void writeSlicesFileIfChanged();

    /** "views.dat", only if its content changed. */
    void writeViewsFile();

    /** "sequences.dat", always: every sequence with its steps and their lit slices, without the
        pattern factory's "grid" and "Pattern" children. Counts the sequence achievements. */
    void writeSequencesFile();

    /** Blocks until every exchange-file write requested so far is on disk. */
    void waitForExchangeFiles();

private:
    void countSequenceAchievements (const juce::ValueTree& sequences);

    AchievementManager* achievements = nullptr;
    ExchangeFileWriter exchangeFiles;
    size_t lastSequencesSize = 256;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DataManager)
};
