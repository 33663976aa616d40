#include "pattern/FactoryGrid.h"

#include "io/IniFileReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace vantor
{
/** A grid position the walk visits: its walk counters and the column and row they map to. */
struct FactoryGrid::WalkPosition
{
    int k = 0;
    int l = 0;
    int column = 0;
    int row = 0;
};

namespace
{
using IdList = FactoryGrid::IdList;
using Steps = FactoryGrid::Steps;

/** Derived borders lie this far outside the outermost groups. */
constexpr int outerMargin = 10;

struct PlacedSlice
{
    juce::int64 id = 0;
    juce::Point<float> centre;
    juce::Rectangle<float> outlineBounds;
};

enum class Axis
{
    x,
    y
};

float centreOn (const PlacedSlice& slice, Axis axis) { return axis == Axis::x ? slice.centre.x : slice.centre.y; }
float startOn (const juce::Rectangle<float>& box, Axis axis) { return axis == Axis::x ? box.getX() : box.getY(); }
float extentOn (const juce::Rectangle<float>& box, Axis axis) { return axis == Axis::x ? box.getWidth() : box.getHeight(); }

std::vector<PlacedSlice> placeSlices (const juce::Array<Slice>& slices)
{
    std::vector<PlacedSlice> placed;
    placed.reserve (static_cast<size_t> (slices.size()));
    for (const auto& slice : slices)
        placed.push_back ({ slice.uniqueId, slice.getCentre(), slice.getOutlineBounds() });
    return placed;
}

/** Ascending order in which a coordinate that is not a number (a path read from a file may hold
    one) comes after every other, so that sorting stays well defined. */
bool comesBefore (float a, float b)
{
    if (std::isnan (a))
        return false;
    if (std::isnan (b))
        return true;
    return a < b;
}

/** C's float-to-int truncation toward zero, kept inside the int range so that absurd coordinates
    from a file cannot overflow. */
juce::int64 toPixel (double value)
{
    if (std::isnan (value))
        return 0;
    return static_cast<juce::int64> (juce::jlimit<double> (std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max(), value));
}

int clampToInt (juce::int64 value)
{
    return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max(), value));
}

/** One border before the first group, one between each pair of neighbours (midway across the gap,
    or midway between the group centres when they overlap) and one after the last. */
juce::Array<int> bordersAround (const juce::Array<juce::Rectangle<float>>& extents, Axis axis)
{
    auto endOf = [axis] (const juce::Rectangle<float>& box) { return startOn (box, axis) + extentOn (box, axis); };
    auto middleOf = [axis] (const juce::Rectangle<float>& box) { return toPixel (startOn (box, axis) + extentOn (box, axis) * 0.5); };

    juce::Array<int> borders;
    borders.add (clampToInt (toPixel (startOn (extents.getFirst(), axis)) - outerMargin));

    for (int i = 1; i < extents.size(); ++i)
    {
        const auto& a = extents.getReference (i - 1);
        const auto& b = extents.getReference (i);
        const auto end = toPixel (endOf (a));
        const auto next = toPixel (startOn (b, axis));

        if (next < end)
            borders.add (clampToInt (middleOf (a) + (middleOf (b) - middleOf (a)) / 2));
        else
            borders.add (clampToInt (end + (next - end) / 2));
    }

    borders.add (clampToInt (toPixel (endOf (extents.getLast())) + outerMargin));
    return GridBorders::withoutRepeats (borders);
}

struct AxisGrid
{
    juce::Array<IdList> groups;
    juce::Array<int> borders;
};

/** Groups the slices along one axis: sorted by centre, each group takes the following slices
    whose centre lies less than the snap distance beyond its first member's. */
AxisGrid deriveAxis (const std::vector<PlacedSlice>& placed, Axis axis, int snap)
{
    // Each centre sorted beside its position, so no comparison looks a centre up.
    struct Entry
    {
        float centre;
        size_t index;
    };
    std::vector<Entry> order;
    order.reserve (placed.size());
    for (size_t i = 0; i < placed.size(); ++i)
        order.push_back ({ centreOn (placed[i], axis), i });
    std::stable_sort (order.begin(), order.end(), [] (const Entry& a, const Entry& b) { return comesBefore (a.centre, b.centre); });

    AxisGrid grid;
    juce::Array<juce::Rectangle<float>> extents;
    const auto snapDistance = static_cast<float> (snap);

    for (size_t first = 0; first < order.size();)
    {
        auto next = first + 1;
        while (next < order.size() && snapDistance > order[next].centre - order[first].centre)
            ++next;

        const auto& leader = placed[order[first].index];
        IdList ids;
        ids.ensureStorageAllocated (static_cast<int> (next - first));
        ids.add (leader.id);
        auto extent = leader.outlineBounds;
        for (auto member = first + 1; member < next; ++member)
        {
            const auto& slice = placed[order[member].index];
            ids.add (slice.id);
            extent = extent.getUnion (slice.outlineBounds);
        }

        grid.groups.add (std::move (ids));
        extents.add (extent);
        first = next;
    }

    grid.borders = bordersAround (extents, axis);
    return grid;
}

/** The slices whose centre lies in (border i, border i + 1], per i, each list in the slices'
    order. Sorting the centres once lets every interval be found by binary search. */
juce::Array<IdList> sortIntoAxis (const std::vector<PlacedSlice>& placed, Axis axis, const juce::Array<int>& borders)
{
    juce::Array<IdList> groups;
    if (borders.size() < 2)
        return groups;
    groups.resize (borders.size() - 1);

    std::vector<size_t> order;
    order.reserve (placed.size());
    for (size_t i = 0; i < placed.size(); ++i)
        if (! std::isnan (centreOn (placed[i], axis)))   // never inside an interval
            order.push_back (i);
    std::sort (order.begin(), order.end(), [&] (size_t a, size_t b)
               { return centreOn (placed[a], axis) < centreOn (placed[b], axis); });

    const auto isBelowCentre = [&] (float value, size_t index) { return value < centreOn (placed[index], axis); };
    std::vector<size_t> members;

    for (int i = 0; i + 1 < borders.size(); ++i)
    {
        const auto low = static_cast<float> (borders[i]);
        const auto high = static_cast<float> (borders[i + 1]);
        if (! (low < high))
            continue;

        const auto from = std::upper_bound (order.begin(), order.end(), low, isBelowCentre);
        const auto to = std::upper_bound (from, order.end(), high, isBelowCentre);
        members.assign (from, to);
        std::sort (members.begin(), members.end());

        auto& group = groups.getReference (i);
        group.ensureStorageAllocated (static_cast<int> (members.size()));
        for (auto index : members)
            group.add (placed[index].id);
    }
    return groups;
}

/** Calls `visit` with a grid position and then, as the mirror settings ask, with its images
    across the middle column, the middle row and both, in the order a cell group lists them. */
template <typename Visit>
void visitWithMirrors (int column, int row, int numColumns, int numRows, const PatternSettings& settings, Visit&& visit)
{
    const auto mirroredColumn = numColumns - 1 - column;
    const auto mirroredRow = numRows - 1 - row;

    visit (column, row);
    if (settings.mirrorX)
        visit (mirroredColumn, row);
    if (settings.mirrorY)
        visit (column, mirroredRow);
    if (settings.mirrorX && settings.mirrorY)
        visit (mirroredColumn, mirroredRow);
}

int walkedCount (int count, bool mirrored)
{
    return mirrored ? static_cast<int> (std::ceil (count / 2.0)) : count;
}

/** Swaps each element in turn with one drawn at random. */
void shuffle (Steps& steps, PatternRandom& random)
{
    const auto count = steps.size();
    for (int i = 0; i < count; ++i)
        steps.swap (i, random.next() % count);
}

/** Merges `block` consecutive base steps into one step; with a "Modulo" (repeat of 2 or more)
    step m also takes the blocks m + repeat, m + 2 * repeat, ... and there are exactly `repeat`
    steps. Only existing base steps are visited, so a large block costs nothing extra; each base
    step is used once, so its ids are moved rather than copied where they start a step. */
Steps mergeBlocks (Steps base, int block, int repeat)
{
    const juce::int64 count = base.size();
    const juce::int64 blockSize = block;
    const juce::int64 stride = blockSize * repeat;
    const auto total = repeat < 2 ? count : stride;

    auto appendBlock = [&] (IdList& step, juce::int64 from)
    {
        for (auto i = from; i < std::min (from + blockSize, count); ++i)
        {
            auto& ids = base.getReference (static_cast<int> (i));
            if (step.isEmpty())
                step.swapWith (ids);
            else
                step.addArray (ids);
        }
    };

    Steps steps;
    for (juce::int64 index = 0; index < total; index += blockSize)
    {
        IdList step;
        appendBlock (step, index);
        if (repeat >= 2)
            for (auto q = index + stride; q < count; q += stride)
                appendBlock (step, q);
        steps.add (std::move (step));
    }
    return steps;
}
} // namespace

FactoryGrid::FactoryGrid()
    : FactoryGrid (readSnap (getSettingsFile()))
{
}

FactoryGrid::FactoryGrid (int snapDistance)
    : snap (snapDistance)
{
}

void FactoryGrid::setSlices (const juce::Array<Slice>& slices)
{
    if (slices.isEmpty())
    {
        xBorders = { 0, 32 };
        yBorders = { 0, 32 };
        columns.clear();
        rows.clear();
    }
    else
    {
        const auto placed = placeSlices (slices);
        if (! xBorders.isEmpty() && ! yBorders.isEmpty())
        {
            columns = sortIntoAxis (placed, Axis::x, xBorders);
            rows = sortIntoAxis (placed, Axis::y, yBorders);
        }
        else
        {
            auto xGrid = deriveAxis (placed, Axis::x, snap);
            auto yGrid = deriveAxis (placed, Axis::y, snap);
            columns = std::move (xGrid.groups);
            xBorders = std::move (xGrid.borders);
            rows = std::move (yGrid.groups);
            yBorders = std::move (yGrid.borders);
        }
    }
    rebuildCells();
}

void FactoryGrid::setBorders (const juce::Array<int>& x, const juce::Array<int>& y)
{
    xBorders = x;
    yBorders = y;
}

GridBorders FactoryGrid::getBorders() const
{
    return { xBorders, yBorders };
}

void FactoryGrid::loadBorders (const juce::ValueTree& grid)
{
    auto borders = GridBorders::fromValueTree (grid);
    xBorders = std::move (borders.x);
    yBorders = std::move (borders.y);
}

/** A cell takes the ids of its column, in column order, that its row holds too. The (id, row)
    pairs are sorted once so that the rows holding an id are found by binary search, and the cost
    follows the number of ids rather than columns x rows. */
void FactoryGrid::rebuildCells()
{
    cells.clear();

    std::vector<std::pair<juce::int64, int>> rowsHoldingId;
    for (int r = 0; r < rows.size(); ++r)
        for (auto id : rows.getReference (r))
            rowsHoldingId.emplace_back (id, r);
    std::sort (rowsHoldingId.begin(), rowsHoldingId.end());
    rowsHoldingId.erase (std::unique (rowsHoldingId.begin(), rowsHoldingId.end()), rowsHoldingId.end());

    const juce::int64 numColumns = columns.size();
    for (int c = 0; c < columns.size(); ++c)
    {
        for (auto id : columns.getReference (c))
        {
            auto holding = std::lower_bound (rowsHoldingId.begin(), rowsHoldingId.end(), std::make_pair (id, 0),
                                             [] (const auto& a, const auto& b) { return a.first < b.first; });
            for (; holding != rowsHoldingId.end() && holding->first == id; ++holding)
            {
                // Only grids of tens of thousands of borders on both axes reach keys beyond an
                // int; such cells cannot be addressed and are left out.
                const auto key = c + holding->second * numColumns;
                if (key <= std::numeric_limits<int>::max())
                    cells[static_cast<int> (key)].add (id);
            }
        }
    }
}

const FactoryGrid::IdList* FactoryGrid::findCell (juce::int64 column, juce::int64 row) const
{
    const auto key = column + row * columns.size();
    if (key < std::numeric_limits<int>::min() || key > std::numeric_limits<int>::max())
        return nullptr;

    const auto found = cells.find (static_cast<int> (key));
    return found != cells.end() ? &found->second : nullptr;
}

FactoryGrid::IdList FactoryGrid::getCell (int column, int row) const
{
    const auto* cell = findCell (column, row);
    return cell != nullptr ? *cell : IdList();
}

FactoryGrid::Steps FactoryGrid::createSteps (const PatternSettings& settings) const
{
    return createSteps (settings, PatternRandom::getShared());
}

FactoryGrid::Steps FactoryGrid::createSteps (const PatternSettings& requested, PatternRandom& random) const
{
    const auto settings = requested.withSafeLimits();
    auto steps = mergeBlocks (makeBaseSteps (settings, random), settings.block, settings.repeat);
    if (settings.random)
        shuffle (steps, random);
    return steps;
}

/** The base steps in walk order. Only positions whose cell group holds ids are visited (found
    from the filled cells), so sparse grids such as scattered slices, where columns × rows grows
    with the square of the slice count, cost no more than dense ones. */
FactoryGrid::Steps FactoryGrid::makeBaseSteps (const PatternSettings& settings, PatternRandom& random) const
{
    const auto grain = settings.grain;
    if (grain < PatternSettings::horizontal || grain > PatternSettings::randomOrder
        || columns.isEmpty() || rows.isEmpty())
        return {};

    const auto rowsOuter = grain != PatternSettings::vertical && grain != PatternSettings::column;
    auto positions = findWalkedPositions (settings);
    const auto walkOrder = [rowsOuter] (const WalkPosition& a, const WalkPosition& b)
    {
        return rowsOuter ? std::tie (a.l, a.k) < std::tie (b.l, b.k) : std::tie (a.k, a.l) < std::tie (b.k, b.l);
    };
    std::sort (positions.begin(), positions.end(), walkOrder);
    positions.erase (std::unique (positions.begin(), positions.end(), [] (const WalkPosition& a, const WalkPosition& b)
                                  { return a.k == b.k && a.l == b.l; }),
                     positions.end());

    Steps steps;
    if (grain == PatternSettings::row || grain == PatternSettings::column)
    {
        // One step per walked row (column), filled or not.
        steps.resize (grain == PatternSettings::row ? walkedCount (rows.size(), settings.mirrorY)
                                                    : walkedCount (columns.size(), settings.mirrorX));
        for (const auto& position : positions)
            steps.getReference (grain == PatternSettings::row ? position.l : position.k)
                .addArray (makeGroup (position.column, position.row, settings));
        return steps;
    }

    steps.ensureStorageAllocated (static_cast<int> (positions.size()));
    for (const auto& position : positions)
        steps.add (makeGroup (position.column, position.row, settings));

    if (grain == PatternSettings::randomOrder)
        shuffle (steps, random);
    return steps;
}

/** Every walked position whose cell group takes in a filled cell: the cell's own position and,
    with mirrors, the positions that mirror onto it. May hold a position more than once. */
std::vector<FactoryGrid::WalkPosition> FactoryGrid::findWalkedPositions (const PatternSettings& settings) const
{
    const auto numColumns = columns.size();
    const auto numRows = rows.size();
    const auto walkedColumns = walkedCount (numColumns, settings.mirrorX);
    const auto walkedRows = walkedCount (numRows, settings.mirrorY);

    std::vector<WalkPosition> positions;
    const auto addIfWalked = [&] (int column, int row)
    {
        if (column < walkedColumns && row < walkedRows)
            positions.push_back ({ settings.flipX ? walkedColumns - 1 - column : column,
                                   settings.flipY ? walkedRows - 1 - row : row,
                                   column, row });
    };

    for (const auto& [key, ids] : cells)
    {
        if (ids.isEmpty() || key < 0 || key / numColumns >= numRows)
            continue;

        // The group of a cell's mirror image takes the cell in, so those positions are visited too.
        visitWithMirrors (key % numColumns, key / numColumns, numColumns, numRows, settings, addIfWalked);
    }
    return positions;
}

/** The ids of a cell followed by those of the cells that mirror onto it. */
FactoryGrid::IdList FactoryGrid::makeGroup (int column, int row, const PatternSettings& settings) const
{
    IdList group;
    visitWithMirrors (column, row, columns.size(), rows.size(), settings, [&] (int c, int r)
                      {
                          if (const auto* cell = findCell (c, r))
                              group.addArray (*cell);
                      });
    return group;
}

juce::File FactoryGrid::getSettingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Vantor")
        .getChildFile ("preferences")
        .getChildFile ("factory.ini");
}

int FactoryGrid::readSnap (const juce::File& settingsFile)
{
    const auto text = IniFileReader::read (settingsFile, "SNAP=" + juce::String (defaultSnap) + "\r\n");
    return text ? IniFileReader::values (*text, 1).front() : defaultSnap;
}
} // namespace vantor
