/*
 * Groups the slices into columns and rows by the centres of their bounds. Each uid goes into a
 * cell numbered by its column and row, and the cells of mirrored columns in each row are joined
 * into pairs. analyse must run before makeMirrorPairs, which reads columns, rows and cells;
 * stepIndexOf then looks up the map that pairing fills.
 */
#include "SliceLayout.h"

#include <algorithm>
#include <cmath>

namespace vantor
{
namespace
{
juce::Point<float> centreOf (const SliceRecord& slice)
{
    const auto bounds = slice.rect.getBounds();
    return { (bounds.getX() + bounds.getRight()) * 0.5f, (bounds.getY() + bounds.getBottom()) * 0.5f };
}

/** Sorts by the coordinate and cuts the list into groups: each group holds the slices whose
    coordinate lies less than the threshold beyond that of the group's first slice. */
template <typename Coordinate>
std::vector<SliceLayout::UidList> groupBy (juce::Array<SliceRecord>& slices, Coordinate coordinate)
{
    // stable_sort keeps list order among equal coordinates; the array sorted is the constructor's
    // own copy.
    std::stable_sort (slices.begin(), slices.end(),
                      [&] (const SliceRecord& a, const SliceRecord& b) { return coordinate (a) < coordinate (b); });

    std::vector<SliceLayout::UidList> groups;
    for (int first = 0; first < slices.size();)
    {
        // Each slice is measured against the group's first slice: centres at 0, 6 and 12 give
        // groups {0, 6} and {12}, since 12 − 0 is not below 10. The first slice always joins, so
        // the loop always advances.
        const float reference = coordinate (slices.getReference (first));
        SliceLayout::UidList group;
        int next = first;
        for (; next < slices.size() && coordinate (slices.getReference (next)) - reference < SliceLayout::groupThreshold; ++next)
            group.push_back (slices.getReference (next).uid);
        groups.push_back (std::move (group));
        first = next;
    }
    return groups;
}
} // namespace

SliceLayout::SliceLayout (juce::Array<SliceRecord> slices)
{
    analyse (slices);
    makeMirrorPairs();
}

void SliceLayout::analyse (juce::Array<SliceRecord>& slices)
{
    columns = groupBy (slices, [] (const SliceRecord& slice) { return centreOf (slice).x; });
    rows = groupBy (slices, [] (const SliceRecord& slice) { return centreOf (slice).y; });

    std::unordered_map<juce::int64, int> rowOf;
    for (size_t r = 0; r < rows.size(); ++r)
        for (const auto uid : rows[r])
            rowOf.emplace (uid, static_cast<int> (r));

    cells.clear();
    const int columnCount = static_cast<int> (columns.size());
    for (int c = 0; c < columnCount; ++c)
        for (const auto uid : columns[static_cast<size_t> (c)])
            if (const auto row = rowOf.find (uid); row != rowOf.end())
                cells[c + row->second * columnCount].push_back (uid);
}

void SliceLayout::makeMirrorPairs()
{
    mirrorPairs.clear();
    firstPairOf.clear();
    const int columnCount = static_cast<int> (columns.size());
    // Five columns give half = 3 and the pairs (0, 4), (1, 3) and (2, 2). The middle cell is
    // appended twice, and the emplace below ignores the repeated uids.
    const int half = static_cast<int> (std::ceil (columnCount * 0.5));
    const auto appendCell = [this] (UidList& pair, int cell)
    {
        if (const auto found = cells.find (cell); found != cells.end())
            pair.insert (pair.end(), found->second.begin(), found->second.end());
    };

    for (int r = 0; r < static_cast<int> (rows.size()); ++r)
    {
        for (int j = 0; j < half; ++j)
        {
            UidList pair;
            appendCell (pair, j + r * columnCount);
            appendCell (pair, (columnCount - 1 - j) + r * columnCount);
            // Empty pairs are skipped, so pair indices count only occupied pairs.
            if (pair.empty())
                continue;
            for (const auto uid : pair)
                firstPairOf.emplace (uid, static_cast<int> (mirrorPairs.size()));
            mirrorPairs.push_back (std::move (pair));
        }
    }
}

int SliceLayout::stepIndexOf (juce::int64 uid) const
{
    const auto found = firstPairOf.find (uid);
    // A uid that is in no pair gets 0, the same index as the first pair.
    return found != firstPairOf.end() ? found->second : 0;
}
} // namespace vantor
