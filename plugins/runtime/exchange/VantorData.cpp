/*
 * Holds the sequences, views and slices that three file watchers parse from the exchange files,
 * shared by all plugin instances behind read-write locks, with a stamp that rises at each
 * publication. Publishing sequences or slices also derives the known steps, which are sequences
 * reduced to existing slices, under deriveMutex, so one KnownSteps always comes from one sequences
 * list and one slices map. Each instance's update compares the stamps with what it offered last,
 * hands new choices to the host parameter through a callback, and moves its selection to where its
 * record's key now is. Readers then find records by the key or position of a Selection and copy
 * them out under the read lock.
 */
#include "exchange/VantorData.h"
#include "exchange/ExchangeStreamParser.h"
#include "exchange/ExchangeValues.h"
#include "keys/DocumentIds.h"

#include "io/PathTextReader.h"
#include "io/TextNumbers.h"
#include "ffglqs/Plugin.h"

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace vantor
{
namespace
{
using Values = ExchangeValues;

juce::int64 nextStamp (juce::int64 previous)
{
    // Stamps follow the clock but always rise. Two publications in the same millisecond get
    // previous + 1, so a stamp never repeats or goes back, and a strict comparison with an offered
    // stamp always sees a new publication.
    return juce::jmax (juce::Time::currentTimeMillis(), previous + 1);
}

/** Swaps a new list (and the choices made of it) in under the write lock and stamps it; the old
    list dies outside the lock. */
template <typename List>
void publish (List& shared, List fresh, juce::ReadWriteLock& lock, std::atomic<juce::int64>& stamp,
              std::shared_ptr<const OptionList>* sharedOptions = nullptr, std::shared_ptr<const OptionList> freshOptions = {})
{
    {
        const juce::ScopedWriteLock writeLock (lock);
        std::swap (shared, fresh);
        if (sharedOptions != nullptr)
            std::swap (*sharedOptions, freshOptions);
        // The stamp changes inside the same lock as the lists, so a reader that takes the lock
        // sees choices and stamp from the same publication.
        stamp.store (nextStamp (stamp.load()));
    }
}

std::shared_ptr<const OptionList> sequenceChoices (const juce::Array<SequenceRecord>& sequences)
{
    // Sequence choices are keyed by each sequence's uid.
    return OptionList::of (sequences, [] (const SequenceRecord& sequence) { return sequence.uid; }, VantorData::sequencesPlaceholder);
}

std::shared_ptr<const OptionList> viewChoices (const juce::Array<ViewRecord>& views)
{
    // View choices are keyed by each view's id.
    return OptionList::of (views, [] (const ViewRecord& view) { return view.id; }, VantorData::viewsPlaceholder);
}

std::shared_ptr<const OptionList> choicesOf (const std::shared_ptr<const OptionList>& shared, juce::ReadWriteLock& lock)
{
    // The shared pointer is copied under the read lock, so the caller keeps these choices alive
    // even if a publication swaps them right after.
    const juce::ScopedReadLock readLock (lock);
    return shared;
}

/** The choices with the stamp of their publication, taken together (both change only under the
    write lock). */
std::pair<std::shared_ptr<const OptionList>, juce::int64> stampedChoicesOf (const std::shared_ptr<const OptionList>& shared,
                                                                            const std::atomic<juce::int64>& stamp,
                                                                            juce::ReadWriteLock& lock)
{
    const juce::ScopedReadLock readLock (lock);
    return { shared, stamp.load() };
}

/** Whether every point of the path is finite and inside the coordinate limit. */
bool hasSaneCoordinates (const juce::Path& path)
{
    // A NaN coordinate fails this comparison too, and infinities exceed the limit, so both make
    // the path insane.
    const auto inRange = [] (float value) { return std::abs (value) <= VantorData::maxCoordinate; };
    for (juce::Path::Iterator it (path); it.next();)
    {
        using Element = juce::Path::Iterator::PathElementType;
        // closePath carries no point to check.
        if (it.elementType == Element::closePath)
            continue;
        if (! inRange (it.x1) || ! inRange (it.y1))
            return false;
        // Quadratic and cubic segments carry a control point in x2/y2; cubics carry a second one
        // in x3/y3.
        if ((it.elementType == Element::quadraticTo || it.elementType == Element::cubicTo) && (! inRange (it.x2) || ! inRange (it.y2)))
            return false;
        if (it.elementType == Element::cubicTo && (! inRange (it.x3) || ! inRange (it.y3)))
            return false;
    }
    return true;
}

/** The start points of the outline's flattened segments (tolerance 3), or null beyond the limit. */
std::shared_ptr<const std::vector<juce::Point<float>>> flattenedOutline (const juce::Path& outline)
{
    // Slices without an outline share one list: a file of millions of them would otherwise keep
    // an allocation each, more than the bytes that name them.
    static const auto noPoints = std::make_shared<const std::vector<juce::Point<float>>>();
    auto points = std::make_shared<std::vector<juce::Point<float>>>();
    for (juce::PathFlatteningIterator it (outline, {}, SliceRecord::flatteningTolerance); it.next();)
    {
        // A path that flattens to more than maxOutlinePoints points gives null, and prepareOutline
        // then drops the slice. A path that flattens to exactly the limit is kept.
        if (points->size() >= static_cast<size_t> (VantorData::maxOutlinePoints))
            return nullptr;
        points->push_back ({ it.x1, it.y1 });
    }
    // An empty outline gets the shared empty list, not null, so its slice is kept with pointCount
    // 0.
    if (points->empty())
        return noPoints;
    return points;
}

juce::Path pathFrom (const juce::ValueTree& node)
{
    // A missing child comes as an invalid node and gives an empty path.
    if (! node.isValid())
        return {};
    return PathTextReader::read (Values::textOf (node[DocumentIds::path]));
}

// Returns a copy made under the read lock. An index out of range gives a default-constructed
// record.
template <typename Record>
Record recordAt (const juce::Array<Record>& list, juce::ReadWriteLock& lock, int index)
{
    const juce::ScopedReadLock readLock (lock);
    return juce::isPositiveAndBelow (index, list.size()) ? list.getReference (index) : Record();
}

template <typename Record>
int sizeOf (const juce::Array<Record>& list, juce::ReadWriteLock& lock)
{
    const juce::ScopedReadLock readLock (lock);
    return list.size();
}

/** Every node of the tree, the root among them. */
int countNodes (const juce::ValueTree& tree)
{
    // A root with two sequences of one child each counts 1 + 2 + 2 = 5.
    int count = 1;
    for (const auto& child : tree)
        count += countNodes (child);
    return count;
}

// The map iterates in ascending uid order, so a slice's position in the index is its rank among
// the known uids.
UidIndex uidsOf (const std::map<juce::int64, SliceRecord>& slices)
{
    std::vector<juce::int64> uids;
    uids.reserve (slices.size());
    for (const auto& entry : slices)
        uids.push_back (entry.first);
    return UidIndex (uids);
}

/** Truncation toward zero that never overflows: NaN reads as 0. */
int truncated (float value)
{
    // NaN would make the cast undefined, so it reads as 0.
    if (std::isnan (value))
        return 0;
    // 2147483520 is the largest float below 2^31, so the cast stays in range. For example, 3.7
    // gives 3, -3.7 gives -3, and 1e10 or infinity gives 2147483520.
    return static_cast<int> (juce::jlimit (-2147483520.0f, 2147483520.0f, value));
}
} // namespace

// Each instance counts itself under lifeMutex. Any instance that finds a watcher not running sets
// the watcher's file and starts it, so all instances share the three watchers.
VantorData::VantorData()
{
    const std::lock_guard<std::mutex> lock (lifeMutex);
    ++liveInstances;

    const auto startWatcher = [] (FileWatcher& watcher, void (*parse) (const void*, size_t), const char* name)
    {
        // A callback, once set, is kept.
        if (! watcher.callback)
            watcher.callback = parse;
        if (! watcher.isThreadRunning())
        {
            watcher.setFile (FileWatcher::getExchangeFile (name));
            watcher.start();
        }
    };
    startWatcher (sequencesWatcher, readSequences, "sequences");
    startWatcher (viewsWatcher, readViews, "views");
    startWatcher (slicesWatcher, readSlices, "slices");
}

// Only the last instance to go stops the watchers and empties every list, every set of choices and
// the known steps, so a later instance starts from nothing. The emptied contents are swapped into
// locals and die when the destructor returns, outside the write locks.
VantorData::~VantorData()
{
    const std::lock_guard<std::mutex> lock (lifeMutex);
    if (--liveInstances > 0)
        return;

    sequencesWatcher.stop();
    viewsWatcher.stop();
    slicesWatcher.stop();

    juce::Array<SequenceRecord> noSequences;
    juce::Array<ViewRecord> noViews;
    std::map<juce::int64, SliceRecord> noSlices;
    auto noSequenceOptions = sequenceChoices ({}), noViewOptions = viewChoices ({});
    {
        const juce::ScopedWriteLock writeLock (sequencesLock);
        std::swap (sharedSequences, noSequences);
        std::swap (sequenceOptions, noSequenceOptions);
    }
    {
        const juce::ScopedWriteLock writeLock (viewsLock);
        std::swap (sharedViews, noViews);
        std::swap (viewOptions, noViewOptions);
    }
    {
        const juce::ScopedWriteLock writeLock (slicesLock);
        std::swap (sharedSlices, noSlices);
    }
    auto noKnownSteps = std::make_shared<const KnownSteps>();
    {
        const std::lock_guard<std::mutex> knownLock (knownMutex);
        std::swap (sharedKnownSteps, noKnownSteps);
    }
}

void VantorData::parseSequences (const juce::ValueTree& tree)
{
    juce::Array<SequenceRecord> sequences;
    // Any breached limit publishes an empty list in place of a partial one.
    const auto damaged = [] { publishSequences ({}); };
    if (tree.getNumChildren() > maxSequences)
        return damaged();

    // All sequences share one budget of step slots: a fixed allowance plus one slot per node, so
    // large step counts need nodes in the file to pay for them.
    auto slotsLeft = stepSlotBudget (tree.isValid() ? countNodes (tree) : 0);
    for (const auto& sequenceNode : tree)
    {
        SequenceRecord sequence;
        int mostSteps = 0; // a shrunk list may keep its storage: the largest size is what it costs
        sequence.name = Values::textOf (sequenceNode[DocumentIds::name]);
        sequence.uid = Values::int64FromText (sequenceNode[DocumentIds::uid]);

        // Every child is taken as a steps node, whatever its type.
        for (const auto& stepsNode : sequenceNode)
        {
            // last is the highest step index, so last 7 asks for 8 steps, and a negative last
            // gives 0 steps and clears the list. The value is widened first so that last + 1
            // cannot overflow for the largest int.
            const auto last = static_cast<juce::int64> (Values::intFromValue (stepsNode[DocumentIds::last]));
            if (last + 1 > maxStepsPerSequence)
                return damaged();
            const auto count = static_cast<int> (juce::jmax<juce::int64> (0, last + 1));
            // Each steps node is checked against what remains, but only the sequence's largest
            // count is charged after its loop.
            if (count > slotsLeft)
                return damaged();
            mostSteps = juce::jmax (mostSteps, count);
            // A later steps node of the same sequence resizes the same list and keeps the steps
            // below the new count.
            if (count != sequence.steps.size())
                sequence.steps.resize (count);

            for (const auto& stepNode : stepsNode)
            {
                const int index = Values::intFromValue (stepNode[DocumentIds::index]);
                // Step indexes outside 0 to count - 1 are skipped, and a repeated index replaces
                // the slices of the earlier step.
                if (! juce::isPositiveAndBelow (index, sequence.steps.size()))
                    continue;

                juce::Array<juce::int64> sliceIds;
                sliceIds.ensureStorageAllocated (stepNode.getNumChildren());
                for (const auto& sliceNode : stepNode)
                    sliceIds.add (Values::int64FromText (sliceNode[DocumentIds::uniqueId]));
                sequence.steps.getReference (index) = std::move (sliceIds);
            }
        }
        slotsLeft -= mostSteps;
        sequences.add (std::move (sequence));
    }
    publishSequences (std::move (sequences));
}

void VantorData::readSequences (const void* data, size_t numBytes)
{
    // This is the watcher's callback: the stream parser builds the sequences straight from the
    // file bytes, and they go through the same publication.
    publishSequences (ExchangeStreamParser::sequences (data, numBytes));
}

juce::int64 VantorData::stepSlotBudget (juce::int64 numNodes)
{
    // For a file of 1000 nodes, the budget is 256 * maxStepsPerSequence + 1000 step slots.
    constexpr juce::int64 allowance = juce::int64 (256) * maxStepsPerSequence;
    return allowance + numNodes;
}

void VantorData::publishSequences (juce::Array<SequenceRecord> sequences)
{
    // deriveMutex is held until the function returns, which serializes this with publishSlices.
    // Whichever runs second reads the list the first has already published, so the last known
    // steps come from the newest sequences and slices.
    const std::lock_guard<std::mutex> deriveLock (deriveMutex);
    UidIndex knownUids;
    {
        const juce::ScopedReadLock readLock (slicesLock);
        knownUids = uidsOf (sharedSlices);
    }
    // The known steps are published before the sequences they come from.
    publishKnownSteps (sequences, knownUids);
    auto choices = sequenceChoices (sequences);
    publish (sharedSequences, std::move (sequences), sequencesLock, sequencesStamp, &sequenceOptions, std::move (choices));
}

void VantorData::parseSlices (const juce::ValueTree& tree)
{
    std::map<juce::int64, SliceRecord> slices;
    for (const auto& sliceNode : tree)
    {
        SliceRecord slice;
        // A repeated uid keeps the last slice that has it, through insert_or_assign below.
        slice.uid = Values::int64FromText (sliceNode[DocumentIds::uniqueId]);

        const auto rectNode = sliceNode.getChildWithName (DocumentIds::inputRect);
        slice.rect = pathFrom (rectNode);
        // Without an inputRect child, the orientation is 0.
        slice.orientation = rectNode.isValid() ? Values::finiteFloat (rectNode[DocumentIds::orientation]) : 0.0f;
        slice.mask = pathFrom (sliceNode.getChildWithName (DocumentIds::inputMask));

        // A slice with out-of-range coordinates or too many outline points is left out; the rest
        // of the file still publishes.
        if (! prepareOutline (slice))
            continue;
        const auto uid = slice.uid;
        slices.insert_or_assign (uid, std::move (slice));
    }
    publishSlices (std::move (slices));
}

void VantorData::readSlices (const void* data, size_t numBytes)
{
    publishSlices (ExchangeStreamParser::slices (data, numBytes));
}

bool VantorData::prepareOutline (SliceRecord& slice)
{
    if (! hasSaneCoordinates (slice.rect) || ! hasSaneCoordinates (slice.mask))
        return false;
    slice.outlinePoints = flattenedOutline (slice.getOutline());
    if (slice.outlinePoints == nullptr)
        return false;
    slice.pointCount = static_cast<int> (slice.outlinePoints->size());
    return true;
}

void VantorData::publishSlices (std::map<juce::int64, SliceRecord> slices)
{
    // The derived steps go first: a frame that sees the new slices rebuilds from them.
    const std::lock_guard<std::mutex> deriveLock (deriveMutex);
    {
        const juce::ScopedReadLock readLock (sequencesLock);
        // The index is built from the new map, because sharedSlices is swapped in only afterwards.
        publishKnownSteps (sharedSequences, uidsOf (slices));
    }
    publish (sharedSlices, std::move (slices), slicesLock, slicesStamp);
}

void VantorData::publishKnownSteps (const juce::Array<SequenceRecord>& sequences, const UidIndex& knownUids)
{
    // The derivation is built before knownMutex is taken, so the lock covers only the swap and the
    // stamp. The old KnownSteps ends up in derived and dies outside the lock.
    std::shared_ptr<const KnownSteps> derived = std::make_shared<const KnownSteps> (sequences, knownUids);
    {
        const std::lock_guard<std::mutex> knownLock (knownMutex);
        std::swap (sharedKnownSteps, derived);
        knownStepsStamp.store (nextStamp (knownStepsStamp.load()));
    }
}

std::shared_ptr<const KnownSteps> VantorData::knownSteps()
{
    // The returned pointer keeps this KnownSteps whole for the caller, even while a newer one is
    // published.
    const std::lock_guard<std::mutex> knownLock (knownMutex);
    return sharedKnownSteps;
}

void VantorData::parseViews (const juce::ValueTree& tree)
{
    juce::Array<ViewRecord> views;
    // Views have no limits: every child becomes a view, and each of its children adds one slice
    // id, read as a value rather than as text.
    for (const auto& viewNode : tree)
    {
        ViewRecord view;
        view.name = Values::textOf (viewNode[DocumentIds::name]);
        view.id = Values::int64FromValue (viewNode[DocumentIds::id]);
        view.sliceIds.ensureStorageAllocated (viewNode.getNumChildren());
        for (const auto& itemNode : viewNode)
            view.sliceIds.add (Values::int64FromValue (itemNode[DocumentIds::id]));
        views.add (std::move (view));
    }
    publishViews (std::move (views));
}

void VantorData::readViews (const void* data, size_t numBytes)
{
    publishViews (ExchangeStreamParser::views (data, numBytes));
}

void VantorData::publishViews (juce::Array<ViewRecord> views)
{
    // Views derive nothing, so they publish without deriveMutex.
    auto choices = viewChoices (views);
    publish (sharedViews, std::move (views), viewsLock, viewsStamp, &viewOptions, std::move (choices));
}

void VantorData::offerSequencesTo (ffglqs::Plugin& plugin, unsigned int index)
{
    // The callback holds the plugin by reference, so the plugin must outlive every call
    // refreshOptions makes through onSequenceOptions.
    onSequenceOptions = [&plugin, index] (std::vector<std::string> names, std::vector<float> values,
                                          std::vector<ffglqs::ParamOption::Option> options, float current)
    {
        applyOptionList (plugin, index, std::move (names), std::move (values), std::move (options), current);
    };
}

int VantorData::scalingClassOf (float scalingValue)
{
    // 0 gives class 3, exactly 1 gives class 1, and anything else, such as 0.5 or NaN, gives class
    // 2. update treats a change of class as a reason to rebuild.
    if (scalingValue == 0.0f)
        return 3;
    if (scalingValue == 1.0f)
        return 1;
    return 2;
}

bool VantorData::refreshOptions (const std::shared_ptr<const OptionList>& shared, const std::atomic<juce::int64>& stamp,
                                 juce::ReadWriteLock& lock, Offered& offered, std::optional<juce::int64> selectedKey,
                                 const OptionsCallback& callback, float& value)
{
    // Most frames find nothing published since the last offer, and take no lock for that.
    if (stamp.load() <= offered.stamp)
        return false;
    // Choices and stamp are taken together, so offered.stamp becomes the stamp of the publication
    // actually read, which may be newer than the one just compared.
    auto [choices, publication] = stampedChoicesOf (shared, stamp, lock);
    offered = { std::move (choices), publication };

    // The selection moves to where its record now is, and the rest of the frame reads it there.
    if (callback)
    {
        // With a selected key, positionOf places it in the new choices and is passed the old
        // value. With no key, the value is offered unchanged.
        const float current = selectedKey ? offered.choices->positionOf (*selectedKey, value) : value;
        callback (offered.choices->getNames(), offered.choices->getValues(), offered.choices->getOptions(), current);
        value = current;
    }
    return true;
}

juce::int64 VantorData::Offered::keyAt (int position) const
{
    // Before any offer there are no choices, and every position gives key 0.
    return choices != nullptr ? choices->keyAt (position) : 0;
}

Selection VantorData::Offered::selectionAt (int position) const
{
    // A position before any offer, or outside the offered records, gives a Selection without a
    // key, which positionIn then reads by position alone.
    if (choices == nullptr || ! juce::isPositiveAndBelow (position, choices->getNumRecords()))
        return Selection::at (position);
    return { choices->keyAt (position), position };
}

Selection VantorData::selectionAt (OptionSource source, float value) const
{
    const auto& offered = source == OptionSource::sequences ? offeredSequences : offeredViews;
    // The parameter value is truncated to a position, so 2.9 selects position 2.
    return offered.selectionAt (truncated (value));
}

bool VantorData::update (float sequenceValue, float scalingValue, float viewValue)
{
    // hasSelection stays false until the first update, so the first offer keeps the host's values
    // rather than following a key.
    const bool sequencesChanged = refreshOptions (sequenceOptions, sequencesStamp, sequencesLock, offeredSequences,
                                                  hasSelection ? std::optional<juce::int64> (sequenceUid) : std::nullopt,
                                                  onSequenceOptions, sequenceValue);
    const bool viewsChanged = refreshOptions (viewOptions, viewsStamp, viewsLock, offeredViews,
                                              hasSelection ? std::optional<juce::int64> (viewId) : std::nullopt,
                                              onViewOptions, viewValue);

    // Slices are not offered as choices; only their stamp is watched, and seenSlicesStamp never
    // goes back.
    const auto slices = slicesStamp.load();
    const bool slicesChanged = slices > seenSlicesStamp;
    seenSlicesStamp = juce::jmax (seenSlicesStamp, slices);

    const int newClass = scalingClassOf (scalingValue);
    // True is returned on the first call, on a new publication of any list, and on a changed
    // sequence position, view position or scaling class.
    if (! sequencesChanged && ! viewsChanged && ! slicesChanged && hasSelection
        && truncated (sequenceValue) == sequenceIndex && newClass == scalingClass && truncated (viewValue) == viewIndex)
        return false;

    // A selection value counts in the choices offered last: the lists themselves may already
    // hold a newer publication, whose choices the next frame offers, following these keys.
    sequenceIndex = truncated (sequenceValue);
    // The keys come from the choices offered last, possibly in this very call, so sequenceUid and
    // viewId match the positions the host was just given.
    sequenceUid = offeredSequences.keyAt (sequenceIndex);
    scalingClass = newClass;
    viewIndex = truncated (viewValue);
    viewId = offeredViews.keyAt (viewIndex);
    hasSelection = true;
    return true;
}

std::vector<ffglqs::ParamOption::Option> VantorData::makeOptionList (OptionSource source)
{
    const auto count = [source] { return source == OptionSource::sequences ? getNumSequences() : getNumViews(); };
    // Waits up to ten times 100 ms for a first publication, blocking the calling thread for up to
    // a second, so an instance made before the file is read can still get real choices.
    for (int attempt = 0; attempt < 10 && count() == 0; ++attempt)
        juce::Thread::sleep (100);

    const auto choices = source == OptionSource::sequences ? choicesOf (sequenceOptions, sequencesLock) : choicesOf (viewOptions, viewsLock);
    // With no records, the host gets one placeholder option at value 0.
    if (choices->getNumRecords() == 0)
        return { { "No Options Found", 0.0f } };
    return choices->getOptions();
}

void VantorData::applyOptionList (ffglqs::Plugin& plugin, unsigned int index, std::vector<std::string> names,
                                  std::vector<float> values, std::vector<ffglqs::ParamOption::Option> options, float current)
{
    // A parameter that is not an option parameter is left untouched.
    auto param = std::dynamic_pointer_cast<ffglqs::ParamOption> (plugin.GetParam (index));
    if (param == nullptr)
        return;

    const auto count = names.size();
    // Element names and values are set only when their counts match; the options are set in any
    // case.
    if (names.size() == values.size())
        plugin.SetParamElements (index, std::move (names), std::move (values));
    param->SetOptions (std::move (options));

    const float value = param->GetValue();
    // NaN never equals itself, so a NaN on either side forces a write. The written value is capped
    // at count - 1, so with 3 names a current of 5 becomes 2.
    if (current != value || std::isnan (current) || std::isnan (value))
        plugin.SetParamValue (index, std::min (current, static_cast<float> (count) - 1.0f));
}

int VantorData::getNumSequences()
{
    return sizeOf (sharedSequences, sequencesLock);
}

SequenceRecord VantorData::getSequence (int index)
{
    return recordAt (sharedSequences, sequencesLock, index);
}

int VantorData::getStepCount (int sequenceIndex)
{
    // Builds a Selection without a key, so the sequence is found by position only.
    return getStepCount (Selection::at (sequenceIndex));
}

int VantorData::getStepCount (const Selection& sequence)
{
    const juce::ScopedReadLock readLock (sequencesLock);
    // The sequence is found by key, or else by position, in whatever list is published now. When
    // neither finds it, the step count is 0.
    const int index = sequence.positionIn (sharedSequences.size(), [] (int position) { return sharedSequences.getReference (position).uid; });
    return juce::isPositiveAndBelow (index, sharedSequences.size()) ? sharedSequences.getReference (index).steps.size() : 0;
}

juce::Array<juce::int64> VantorData::getStep (int sequenceIndex, int stepIndex)
{
    // Both indexes count in the list published at the moment of the call; no key is checked.
    const juce::ScopedReadLock readLock (sequencesLock);
    if (! juce::isPositiveAndBelow (sequenceIndex, sharedSequences.size()))
        return {};
    const auto& steps = sharedSequences.getReference (sequenceIndex).steps;
    return juce::isPositiveAndBelow (stepIndex, steps.size()) ? steps.getReference (stepIndex) : juce::Array<juce::int64>();
}

int VantorData::getNumViews()
{
    return sizeOf (sharedViews, viewsLock);
}

juce::int64 VantorData::getSequenceUid (int index)
{
    const juce::ScopedReadLock readLock (sequencesLock);
    // An index out of range gives 0.
    return juce::isPositiveAndBelow (index, sharedSequences.size()) ? sharedSequences.getReference (index).uid : 0;
}

ViewRecord VantorData::getView (int index)
{
    return recordAt (sharedViews, viewsLock, index);
}

std::optional<SliceRecord> VantorData::getSlice (juce::int64 uid)
{
    const juce::ScopedReadLock readLock (slicesLock);
    const auto found = sharedSlices.find (uid);
    if (found == sharedSlices.end())
        return std::nullopt;
    // The record comes back as a copy, and copying shares its outline points rather than copying
    // them.
    return found->second;
}

/** The known slices of the uid lists, in order, each uid once. */
juce::Array<SliceRecord> VantorData::collectSlices (const juce::Array<juce::Array<juce::int64>>& uidLists)
{
    juce::Array<SliceRecord> slices;
    // taken drops repeats across all the lists, so each slice keeps its first place. Uids that
    // match no slice are skipped.
    std::set<juce::int64> taken;
    const juce::ScopedReadLock readLock (slicesLock);
    for (const auto& uids : uidLists)
    {
        for (const auto uid : uids)
        {
            const auto found = sharedSlices.find (uid);
            if (found != sharedSlices.end() && taken.insert (uid).second)
                slices.add (found->second);
        }
    }
    return slices;
}

juce::Array<SliceRecord> VantorData::getAllSlices()
{
    // Slices come out in ascending uid order, the order of the map.
    juce::Array<SliceRecord> slices;
    const juce::ScopedReadLock readLock (slicesLock);
    slices.ensureStorageAllocated (static_cast<int> (sharedSlices.size()));
    for (const auto& entry : sharedSlices)
        slices.add (entry.second);
    return slices;
}

juce::int64 VantorData::copySteps (const Selection& sequence, std::shared_ptr<const KnownSteps::Steps>& steps, KnownSteps::Repeats repeats)
{
    // The stamp is read under knownMutex together with the steps, so it belongs to the KnownSteps
    // just read. StepsSnapshot compares it to decide whether to copy again.
    const std::lock_guard<std::mutex> knownLock (knownMutex);
    steps = sharedKnownSteps->stepsOf (sharedKnownSteps->indexOf (sequence), repeats);
    return knownStepsStamp.load();
}

FileWatcher& VantorData::watcherOf (ExchangeFile file)
{
    // Any value other than sequences or views falls through to the slices watcher.
    switch (file)
    {
        case ExchangeFile::sequences: return sequencesWatcher;
        case ExchangeFile::views: return viewsWatcher;
        case ExchangeFile::slices: break;
    }
    return slicesWatcher;
}

int VantorData::getLiveInstances() { return liveInstances.load(); }
juce::int64 VantorData::getSequencesStamp() { return sequencesStamp.load(); }
juce::int64 VantorData::getSlicesStamp() { return slicesStamp.load(); }
juce::int64 VantorData::getViewsStamp() { return viewsStamp.load(); }
juce::int64 VantorData::getKnownStepsStamp() { return knownStepsStamp.load(); }

juce::Array<SliceRecord> VantorData::getSequenceSlices (const Selection& sequence)
{
    // The known steps give the sequence's slice uids, reduced to the slices that existed when they
    // were derived. collectSlices then looks them up in the current map and drops any slice
    // removed since.
    const auto known = knownSteps();
    juce::Array<juce::Array<juce::int64>> uids;
    uids.add (known->sliceUidsOf (known->indexOf (sequence)));
    return collectSlices (uids);
}

juce::Array<SliceRecord> VantorData::getViewSlices (const Selection& view)
{
    // The view's ids are copied out under viewsLock, and that lock is released before
    // collectSlices takes slicesLock, so the two locks are never held together.
    juce::Array<juce::Array<juce::int64>> ids;
    {
        const juce::ScopedReadLock readLock (viewsLock);
        const int index = view.positionIn (sharedViews.size(), [] (int position) { return sharedViews.getReference (position).id; });
        if (juce::isPositiveAndBelow (index, sharedViews.size()))
            ids.add (sharedViews.getReference (index).sliceIds);
    }
    return collectSlices (ids);
}
} // namespace vantor
