#pragma once

#include "exchange/FileWatcher.h"
#include "exchange/KnownSteps.h"
#include "exchange/OptionList.h"
#include "exchange/SequenceRecord.h"
#include "exchange/Selection.h"
#include "exchange/SliceRecord.h"
#include "exchange/ViewRecord.h"
#include "ffglqs/ParamOption.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ffglqs
{
class Plugin;
}

namespace vantor
{

/** The exchange-file reader every data-driven plugin derives from.

    Once per library it owns the parsed lists of sequences, slices and views and the three
    FileWatchers that fill them; each list has a reader-writer lock and a change stamp. Parsers
    (on the watcher threads) build a new list without locks and hold the write lock only to swap
    it in and stamp it; readers (the host's GL thread, plugin constructors) hold a read lock for the
    whole of one read and copy out what they need. No code holds two list locks at once.

    Stamps are milliseconds since 1970 of a list's publication and only ever increase: a
    publication within the same millisecond as the previous one, or after the wall clock stepped
    back, still gets a larger stamp, so no change is ever missed.

    Files are bounded by what the program writes: a damaged, truncated or hostile file yields
    empty lists; a sequences file of more than maxSequences sequences, of a sequence of more than
    maxStepsPerSequence steps, or whose steps would keep more memory than a small multiple of its
    size counts as damaged; a slice whose outline lies outside ±maxCoordinate or flattens
    to more than maxOutlinePoints points is left out (it could not be drawn, and flattening or
    triangulating it could stall the host).

    Whatever frames derive from the lists is derived on the watcher thread that published them
    (KnownSteps: the steps reduced to the slices that exist), so a frame after a change costs what
    a steady frame costs: it takes the new derived list through one shared pointer. */
class VantorData
{
public:
    /** The plugins' option-list callback: element names and values as the host sees them, the
        parameter's own option list, and the value the parameter should now have. */
    using OptionsCallback = std::function<void (std::vector<std::string> names, std::vector<float> values,
                                                std::vector<ffglqs::ParamOption::Option> options, float current)>;

    /** Which list an option list is made from. */
    enum class OptionSource
    {
        sequences,
        views
    };

    /** The one choice offered while there are no sequences, or no views. */
    static constexpr const char* sequencesPlaceholder = "Sequence 1";
    static constexpr const char* viewsPlaceholder = "No Views Found";

    static constexpr int maxSequences = 512;
    static constexpr int maxStepsPerSequence = 1024;
    static constexpr float maxCoordinate = 1.0e6f;
    static constexpr int maxOutlinePoints = 16384;

    /** Counts the instance and starts the watchers that are not running (resolving the files
        under the Documents folder as they start). */
    VantorData();
    /** The last instance stops the three watchers and empties the lists; stamps keep their values. */
    virtual ~VantorData();

    /** Rebuilds the plugin's geometry from the shared lists. */
    virtual void rebuild() = 0;

    /** The per-frame change test (plugins pass their parameter values unchanged, 0 when they have
        no such parameter). Refreshes the sequence and view choices through onSequenceOptions and
        onViewOptions when those lists changed; returns true when the plugin must rebuild. */
    bool update (float sequenceValue, float scalingValue, float viewValue);

    OptionsCallback onSequenceOptions;
    OptionsCallback onViewOptions;

    // Readers, called on the watcher threads with a file's bytes (none: null and 0): they read
    // the records straight from the bytes (ExchangeStreamParser) and publish them.
    static void readSequences (const void* data, size_t numBytes);
    static void readSlices (const void* data, size_t numBytes);
    static void readViews (const void* data, size_t numBytes);

    // Parsers of a tree already read (invalid: the file held none), publishing the same records
    // the readers make of the tree's bytes.
    static void parseSequences (const juce::ValueTree& tree);
    static void parseSlices (const juce::ValueTree& tree);
    static void parseViews (const juce::ValueTree& tree);

    /** How many step slots a parse of a sequences file of this many nodes may keep in all its
        sequences together.

        An empty step keeps a slot of 16 bytes (an empty id list), while the "last" that asks for
        a thousand of them takes a handful of bytes in the file: unbounded, a file of a megabyte
        would make the host allocate a gigabyte. So the slots are bounded by a fixed allowance
        (256 sequences of the full step count, 4 MB) plus one slot per node of the tree. Every
        node takes at least four bytes of the file (its type, a terminator and two counts), so
        past the allowance the slots keep at most four times the file's size, and the slice ids
        (8 bytes per node) twice its size. A file that asks for more is treated as damaged. */
    static juce::int64 stepSlotBudget (juce::int64 numNodes);

    /** Checks a parsed slice's outline and flattens it (outlinePoints, pointCount); false when
        it could not be drawn or could stall the host (see above), and the slice is left out. */
    static bool prepareOutline (SliceRecord& slice);

    /** The initial choices of a plugin's list parameter: one option per record (value = index),
        or "No Options Found" with value 0. Waits up to 10 × 100 ms while the list is empty, since
        the watchers may still be reading. */
    static std::vector<ffglqs::ParamOption::Option> makeOptionList (OptionSource source);

    /** The body of the option callback a plugin installs for its list parameter at `index`:
        replaces the elements the host sees and the parameter's own options, raising the elements
        event, and moves the value to `current` (at most the last option), raising the value event
        when it changed. */
    static void applyOptionList (ffglqs::Plugin& plugin, unsigned int index, std::vector<std::string> names,
                                 std::vector<float> values, std::vector<ffglqs::ParamOption::Option> options, float current);

    /** Makes the plugin's option parameter at `index` follow the sequences: onSequenceOptions
        applies each new list to it (applyOptionList). The plugin is the object this is part of. */
    void offerSequencesTo (ffglqs::Plugin& plugin, unsigned int index);

    /** The scaling class of a "Scaling" value: 3 for 0, 1 for 1, otherwise (NaN too) 2. */
    static int scalingClassOf (float scalingValue);

    // Record access, each a copy taken under the list's read lock; out of range gives an empty
    // record (no steps or slice ids, empty name, uid or id 0). What a frame draws is read by
    // Selection: the record found by its key in the list the read holds.
    static int getNumSequences();
    static SequenceRecord getSequence (int index);
    static int getStepCount (int sequenceIndex);
    static int getStepCount (const Selection& sequence);
    static juce::Array<juce::int64> getStep (int sequenceIndex, int stepIndex);
    /** The uid of the sequence at this index; 0 out of range. */
    static juce::int64 getSequenceUid (int index);
    static int getNumViews();
    static ViewRecord getView (int index);
    static std::optional<SliceRecord> getSlice (juce::int64 uid);
    /** The known slices of a sequence: each step in order, each uid in order, first appearance
        only, unknown uids skipped (as derived when the lists changed). */
    static juce::Array<SliceRecord> getSequenceSlices (const Selection& sequence);
    /** The known slices of a view in view order, first appearance only, unknown ids skipped. */
    static juce::Array<SliceRecord> getViewSlices (const Selection& view);

    /** The exchange files, for the watchers that follow them. */
    enum class ExchangeFile
    {
        sequences,
        views,
        slices
    };
    /** The library-wide watcher of one exchange file (each runs its own thread and locks). */
    static FileWatcher& watcherOf (ExchangeFile file);
    /** How many plugin instances hold the watchers running. */
    static int getLiveInstances();

    /** The change stamps of the lists, in milliseconds (see above). */
    static juce::int64 getSequencesStamp();
    static juce::int64 getSlicesStamp();
    static juce::int64 getViewsStamp();
    /** The change stamp of the derived steps (copySteps). */
    static juce::int64 getKnownStepsStamp();

    /** The steps of a sequence reduced to the slices that exist, each once per step or as often
        as the step names it (empty out of range), and the stamp of the derived list they belong
        to, taken together. */
    static juce::int64 copySteps (const Selection& sequence, std::shared_ptr<const KnownSteps::Steps>& steps,
                                  KnownSteps::Repeats repeats = KnownSteps::Repeats::once);
    /** Every known slice, in uid order. */
    static juce::Array<SliceRecord> getAllSlices();

protected:
    /** The record a value of the plugin's list parameter picks in the choices this instance
        offered last (by position alone before the first offer). Call it on the thread of the
        frames (the host calls an instance from one thread at a time). */
    Selection selectionAt (OptionSource source, float value) const;

    // The cached selection; unset until the first update, which therefore reports a change.
    int scalingClass = 0;
    int sequenceIndex = -1;
    juce::int64 sequenceUid = 0;
    int viewIndex = -1;
    juce::int64 viewId = 0;

private:
    /** The choices of one list as this instance last offered them: what its selection values
        count in. */
    struct Offered
    {
        std::shared_ptr<const OptionList> choices;
        juce::int64 stamp = 0;

        /** The key of the record at this position of the choices; 0 out of range or before any. */
        juce::int64 keyAt (int position) const;
        /** The record at this position of the choices. */
        Selection selectionAt (int position) const;
    };

    /** Offers a list's newest choices when they were published since the last offer; `value`
        becomes the position the selected record (by key) moved to. Whether there was an offer. */
    static bool refreshOptions (const std::shared_ptr<const OptionList>& shared, const std::atomic<juce::int64>& stamp,
                                juce::ReadWriteLock& lock, Offered& offered, std::optional<juce::int64> selectedKey,
                                const OptionsCallback& callback, float& value);

    static juce::Array<SliceRecord> collectSlices (const juce::Array<juce::Array<juce::int64>>& uidLists);

    /** Derives the known steps from these sequences and slice uids and publishes them; the
        caller holds deriveMutex. */
    static void publishKnownSteps (const juce::Array<SequenceRecord>& sequences, const UidIndex& knownUids);
    static std::shared_ptr<const KnownSteps> knownSteps();

    // Publish a parse's records, deriving what frames read from them.
    static void publishSequences (juce::Array<SequenceRecord> sequences);
    static void publishSlices (std::map<juce::int64, SliceRecord> slices);
    static void publishViews (juce::Array<ViewRecord> views);

    // Library-wide state: each list is read and replaced only under its own lock.
    static inline juce::Array<SequenceRecord> sharedSequences;
    static inline std::map<juce::int64, SliceRecord> sharedSlices;
    static inline juce::Array<ViewRecord> sharedViews;
    // The choices made of the sequences and of the views, published with them under their locks.
    static inline std::shared_ptr<const OptionList> sequenceOptions = std::make_shared<const OptionList> (std::vector<std::string>(), std::vector<juce::int64>(), sequencesPlaceholder);
    static inline std::shared_ptr<const OptionList> viewOptions = std::make_shared<const OptionList> (std::vector<std::string>(), std::vector<juce::int64>(), viewsPlaceholder);
    static inline std::atomic<juce::int64> sequencesStamp { 0 }, slicesStamp { 0 }, viewsStamp { 0 };
    static inline juce::ReadWriteLock sequencesLock, slicesLock, viewsLock;
    static inline std::atomic<int> liveInstances { 0 };
    static inline FileWatcher sequencesWatcher, viewsWatcher, slicesWatcher;
    static inline std::mutex lifeMutex;
    // The derived steps: made by one watcher at a time (deriveMutex, held from a list's
    // publication to its derivation, so the last derivation sees the newest of both lists),
    // swapped in under knownMutex and stamped.
    static inline std::shared_ptr<const KnownSteps> sharedKnownSteps = std::make_shared<const KnownSteps>();
    static inline std::mutex deriveMutex, knownMutex;
    static inline std::atomic<juce::int64> knownStepsStamp { 0 };

    bool hasSelection = false;
    Offered offeredSequences, offeredViews;
    juce::int64 seenSlicesStamp = 0;

    JUCE_DECLARE_NON_COPYABLE (VantorData)
};
} // namespace vantor
