#pragma once

#include "exchange/SliceRecord.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace vantor
{
/** The slices of one view arranged into columns and rows by the centres of their rects, and each
    column paired with its mirror column inside every row.

    A column (or row) is a run of slices, sorted by centre x (or y), whose centres lie less than
    10 pixels beyond the centre of the run's first slice; the reference stays that first slice, so
    slow drift does not chain a whole row of slices into one column. Mirror pairs are listed row by
    row and, within a row, from the outermost pair inwards; with an odd column count the middle
    column pairs with itself. The mask plays no part: only the rect's centre counts. */
class SliceLayout
{
public:
    using UidList = std::vector<juce::int64>;

    /** Arranges the slices (each uid once) and pairs the columns. */
    explicit SliceLayout (juce::Array<SliceRecord> slices);

    const std::vector<UidList>& getColumns() const { return columns; }
    const std::vector<UidList>& getRows() const { return rows; }
    /** Cell number = column index + row index × column count. */
    const std::map<int, UidList>& getCells() const { return cells; }
    const std::vector<UidList>& getMirrorPairs() const { return mirrorPairs; }

    /** The index of the first mirror pair that holds the uid; 0 when none does. */
    int stepIndexOf (juce::int64 uid) const;

    /** The grouping distance, in composition pixels: centres closer than this to a group's
        first centre join the group. */
    static constexpr float groupThreshold = 10.0f;

private:
    void analyse (juce::Array<SliceRecord>& slices);
    void makeMirrorPairs();

    std::vector<UidList> columns, rows;
    std::map<int, UidList> cells;
    std::vector<UidList> mirrorPairs;
    std::unordered_map<juce::int64, int> firstPairOf;
};
} // namespace vantor
