#include "exchange/ExchangeStreamParser.h"

#include "exchange/ExchangeValues.h"
#include "exchange/VantorData.h"
#include "io/PathTextReader.h"
#include "io/TextNumbers.h"
#include "io/ValueTreeStreamWalker.h"
#include "keys/DocumentIds.h"

#include <string_view>

namespace vantor
{
namespace
{
using Values = ExchangeValues;
using Walker = ValueTreeStreamWalker;

bool is (std::string_view name, const juce::Identifier& key)
{
    return name == std::string_view (key.getCharPointer().getAddress());
}

/** The id a text value holds, as ExchangeValues reads it from the same text made a string. */
juce::int64 idOf (std::string_view text)
{
    return TextNumbers::parseLeadingInt64 (text.data(), text.data() + text.size());
}

/** Keeps the depth of the node whose properties arrive; visitors read only what they need. */
class RecordVisitor : public Walker::Visitor
{
public:
    bool beginNode (std::string_view type, int nodeDepth) override
    {
        depth = nodeDepth;
        return begin (type);
    }

    bool endNode() override
    {
        const bool goOn = end();
        --depth;
        return goOn;
    }

protected:
    virtual bool begin (std::string_view type) = 0;
    virtual bool end() = 0;

    int depth = -1;
};

/** Root > sequence (name, uid) > steps (last) > step (index) > slice (uniqueId).

    One pass: the step budget depends on every node of the file, so the walk keeps the most step
    slots any point of it asked for and judges them once the nodes are counted (fitsBudget).
    Meanwhile no steps node may ask for more than the largest budget a file of this size can have,
    so a file sure to be damaged is given up at once and never allocates beyond that. */
class SequencesVisitor : public RecordVisitor
{
public:
    explicit SequencesVisitor (size_t numBytes) : mostSlotsPossible (VantorData::stepSlotBudget (maxNodesIn (numBytes))) {}

    bool property (std::string_view name, juce::var value) override
    {
        if (depth == 1 && is (name, DocumentIds::name)) sequenceName = std::move (value);
        else if (depth == 1 && is (name, DocumentIds::uid)) sequenceUid = std::move (value);
        else if (depth == 2 && is (name, DocumentIds::last)) last = std::move (value);
        else if (depth == 3 && is (name, DocumentIds::index)) index = std::move (value);
        else if (depth == 4 && is (name, DocumentIds::uniqueId)) sliceId = Values::int64FromText (value);
        return true;
    }

    bool textProperty (std::string_view name, std::string_view text) override
    {
        // The ids of a document read back from its text: millions in a large file, read in place.
        if (depth == 4 && is (name, DocumentIds::uniqueId))
            return (sliceId = idOf (text)), true;
        return RecordVisitor::textProperty (name, text);
    }

    bool beginChildren (int numChildren) override
    {
        switch (depth)
        {
            case 0: return numChildren <= VantorData::maxSequences;
            case 1: startSequence(); return true;
            case 2: return sizeSteps();
            case 3: startStep (numChildren); return true;
            case 4: if (stepIndex >= 0) sliceIds.add (sliceId); return true;
            default: return true;
        }
    }

    /** Whether the slots the walk asked for fit the budget of the nodes it saw. */
    bool fitsBudget() const { return mostSlotsAsked <= VantorData::stepSlotBudget (numNodes); }

    juce::Array<SequenceRecord> sequences;

private:
    /** Every node takes at least four bytes (its type, a terminator and two counts). */
    static juce::int64 maxNodesIn (size_t numBytes) { return static_cast<juce::int64> (numBytes / 4); }

    bool begin (std::string_view) override
    {
        ++numNodes;
        // Every child of a sequence is taken as a steps node, whatever its type.
        switch (depth)
        {
            case 1: sequenceName = sequenceUid = juce::var(); break;
            case 2: last = juce::var(); break;
            case 3: index = juce::var(); break;
            case 4: sliceId = 0; break; // no id reads as 0
            default: break;
        }
        return true;
    }

    bool end() override
    {
        if (depth == 3 && stepIndex >= 0)
            sequence.steps.getReference (stepIndex) = std::move (sliceIds);
        if (depth == 1)
        {
            slotsTaken += mostSteps;
            sequences.add (std::move (sequence));
        }
        return true;
    }

    void startSequence()
    {
        sequence = {};
        mostSteps = 0; // a shrunk list may keep its storage: the largest size is what it costs
        sequence.name = Values::textOf (sequenceName);
        sequence.uid = Values::int64FromText (sequenceUid);
    }

    bool sizeSteps()
    {
        const auto lastIndex = static_cast<juce::int64> (Values::intFromValue (last));
        if (lastIndex + 1 > VantorData::maxStepsPerSequence)
            return false;
        const auto count = static_cast<int> (juce::jmax<juce::int64> (0, lastIndex + 1));
        mostSlotsAsked = juce::jmax (mostSlotsAsked, slotsTaken + count);
        if (mostSlotsAsked > mostSlotsPossible)
            return false;
        mostSteps = juce::jmax (mostSteps, count);
        if (count != sequence.steps.size())
            sequence.steps.resize (count);
        return true;
    }

    void startStep (int numChildren)
    {
        const int at = Values::intFromValue (index);
        stepIndex = juce::isPositiveAndBelow (at, sequence.steps.size()) ? at : -1;
        sliceIds = {};
        if (stepIndex >= 0)
            sliceIds.ensureStorageAllocated (numChildren);
    }

    const juce::int64 mostSlotsPossible;
    juce::int64 numNodes = 0, slotsTaken = 0, mostSlotsAsked = 0;
    SequenceRecord sequence;
    int mostSteps = 0, stepIndex = -1;
    juce::Array<juce::int64> sliceIds;
    juce::int64 sliceId = 0;
    juce::var sequenceName, sequenceUid, last, index;
};

/** Root > slice (uniqueId) > the first "inputRect" (path, orientation) and "inputMask" (path). */
class SlicesVisitor : public RecordVisitor
{
public:
    bool property (std::string_view name, juce::var value) override
    {
        if (depth == 1 && is (name, DocumentIds::uniqueId)) uniqueId = std::move (value);
        else if (depth == 2 && part != Part::none && is (name, DocumentIds::path)) path = std::move (value);
        else if (depth == 2 && part == Part::rect && is (name, DocumentIds::orientation)) orientation = std::move (value);
        return true;
    }

    bool beginChildren (int) override
    {
        if (depth == 1)
            slice.uid = Values::int64FromText (uniqueId);
        else if (depth == 2 && part != Part::none)
        {
            auto outline = PathTextReader::read (Values::textOf (path));
            if (part == Part::rect)
            {
                slice.rect = std::move (outline);
                slice.orientation = Values::finiteFloat (orientation);
            }
            else
                slice.mask = std::move (outline);
        }
        return true;
    }

    std::map<juce::int64, SliceRecord> slices;

private:
    enum class Part
    {
        none,
        rect,
        mask
    };

    bool begin (std::string_view type) override
    {
        if (depth == 1)
        {
            slice = {};
            uniqueId = juce::var();
            hasRect = hasMask = false;
        }
        if (depth != 2)
            return true;

        part = Part::none;
        if (! hasRect && is (type, DocumentIds::inputRect))
            part = Part::rect, hasRect = true;
        else if (! hasMask && is (type, DocumentIds::inputMask))
            part = Part::mask, hasMask = true;
        path = orientation = juce::var();
        return true;
    }

    bool end() override
    {
        if (depth == 2)
            part = Part::none;
        if (depth == 1 && VantorData::prepareOutline (slice))
        {
            const auto uid = slice.uid;
            slices.insert_or_assign (uid, std::move (slice));
        }
        return true;
    }

    SliceRecord slice;
    Part part = Part::none;
    bool hasRect = false, hasMask = false;
    juce::var uniqueId, path, orientation;
};

/** Root > view (name, id) > item (id). */
class ViewsVisitor : public RecordVisitor
{
public:
    bool property (std::string_view name, juce::var value) override
    {
        if (depth == 1 && is (name, DocumentIds::name)) viewName = std::move (value);
        else if ((depth == 1 || depth == 2) && is (name, DocumentIds::id)) id = Values::int64FromValue (value);
        return true;
    }

    bool textProperty (std::string_view name, std::string_view text) override
    {
        // Item ids are written as text: a large view's are read in place.
        if ((depth == 1 || depth == 2) && is (name, DocumentIds::id))
            return (id = idOf (text)), true;
        return RecordVisitor::textProperty (name, text);
    }

    bool beginChildren (int numChildren) override
    {
        if (depth == 1)
        {
            view.name = Values::textOf (viewName);
            view.id = id;
            view.sliceIds.ensureStorageAllocated (numChildren);
        }
        else if (depth == 2)
            view.sliceIds.add (id);
        return true;
    }

    juce::Array<ViewRecord> views;

private:
    bool begin (std::string_view) override
    {
        if (depth == 1)
        {
            view = {};
            viewName = juce::var();
        }
        if (depth == 1 || depth == 2)
            id = 0; // no id reads as 0
        return true;
    }

    bool end() override
    {
        if (depth == 1)
            views.add (std::move (view));
        return true;
    }

    ViewRecord view;
    juce::var viewName;
    juce::int64 id = 0;
};

/** The visitor's walk of the bytes; false unless they hold one whole tree that it took in. */
bool walked (const void* data, size_t numBytes, Walker::Visitor& visitor)
{
    return Walker::walk (data, numBytes, visitor) == Walker::Outcome::tree;
}
} // namespace

juce::Array<SequenceRecord> ExchangeStreamParser::sequences (const void* data, size_t numBytes)
{
    SequencesVisitor visitor (numBytes);
    if (! walked (data, numBytes, visitor) || ! visitor.fitsBudget())
        return {};
    return std::move (visitor.sequences);
}

std::map<juce::int64, SliceRecord> ExchangeStreamParser::slices (const void* data, size_t numBytes)
{
    SlicesVisitor visitor;
    if (! walked (data, numBytes, visitor))
        return {};
    return std::move (visitor.slices);
}

juce::Array<ViewRecord> ExchangeStreamParser::views (const void* data, size_t numBytes)
{
    ViewsVisitor visitor;
    if (! walked (data, numBytes, visitor))
        return {};
    return std::move (visitor.views);
}
} // namespace vantor
