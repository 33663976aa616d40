// The outline plugin's slice layout: columns and rows by rect centres with a fixed reference per
// group, cells, and mirror pairs row by row from the outside in.

#include "SliceLayout.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
using UidList = SliceLayout::UidList;

struct Placed
{
    juce::int64 uid;
    juce::Rectangle<float> rect;
};

SliceRecord sliceAt (const Placed& placed)
{
    SliceRecord slice;
    slice.uid = placed.uid;
    slice.rect.addRectangle (placed.rect);
    return slice;
}

/** A square of side 4 centred on (x, y). */
Placed centredAt (juce::int64 uid, float x, float y)
{
    return { uid, { x - 2.0f, y - 2.0f, 4.0f, 4.0f } };
}

struct LayoutCase
{
    const char* name;
    std::vector<Placed> slices;
    std::vector<UidList> columns, rows, mirrorPairs;
};

const LayoutCase layoutCases[] = {
    { "Empty", {}, {}, {}, {} },
    // One slice: its column pairs with itself.
    { "OneSlice", { centredAt (1, 50, 50) }, { { 1 } }, { { 1 } }, { { 1, 1 } } },
    // Four side by side: the outer two, then the inner two.
    { "FourInARow",
      { centredAt (3, 60, 10), centredAt (1, 0, 10), centredAt (4, 90, 10), centredAt (2, 30, 10) },
      { { 1 }, { 2 }, { 3 }, { 4 } },
      { { 1, 2, 3, 4 } },
      { { 1, 4 }, { 2, 3 } } },
    // A 2 × 2 grid: one pair per row, the row of the smaller centre y first.
    { "TwoByTwo",
      { centredAt (1, 0, 100), centredAt (2, 40, 100), centredAt (3, 0, 0), centredAt (4, 40, 0) },
      { { 1, 3 }, { 2, 4 } },
      { { 3, 4 }, { 1, 2 } },
      { { 3, 4 }, { 1, 2 } } },
    // Centres 0, 6, 12: the reference stays at the first of a group, so 12 starts a new one.
    { "DriftDoesNotChain",
      { centredAt (1, 0, 0), centredAt (2, 6, 0), centredAt (3, 12, 0) },
      { { 1, 2 }, { 3 } },
      { { 1, 2, 3 } },
      { { 1, 2, 3 } } },
    // Exactly 10 apart: different columns (the test is strictly less than 10).
    { "TenApartSplits", { centredAt (1, 0, 0), centredAt (2, 10, 0) }, { { 1 }, { 2 } }, { { 1, 2 } }, { { 1, 2 } } },
    // Three columns: the middle one pairs with itself, so its slice appears twice.
    { "OddColumnCount",
      { centredAt (1, 0, 0), centredAt (2, 50, 0), centredAt (3, 100, 0) },
      { { 1 }, { 2 }, { 3 } },
      { { 1, 2, 3 } },
      { { 1, 3 }, { 2, 2 } } },
    // The second row fills only the left half: every j whose left or right cell is filled pairs.
    { "HalfFilledRow",
      { centredAt (1, 0, 0), centredAt (2, 30, 0), centredAt (3, 60, 0), centredAt (4, 90, 0), centredAt (5, 0, 50),
        centredAt (6, 30, 50) },
      { { 1, 5 }, { 2, 6 }, { 3 }, { 4 } },
      { { 1, 2, 3, 4 }, { 5, 6 } },
      { { 1, 4 }, { 2, 3 }, { 5 }, { 6 } } },
};

void PrintTo (const LayoutCase& row, std::ostream* out)
{
    *out << row.name;
}

class SliceLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P (SliceLayoutTest, GroupsAndPairs)
{
    const auto& row = GetParam();
    juce::Array<SliceRecord> slices;
    for (const auto& placed : row.slices)
        slices.add (sliceAt (placed));

    const SliceLayout layout (slices);
    EXPECT_EQ (layout.getColumns(), row.columns);
    EXPECT_EQ (layout.getRows(), row.rows);
    EXPECT_EQ (layout.getMirrorPairs(), row.mirrorPairs);

    size_t inCells = 0;
    for (const auto& [cell, uids] : layout.getCells())
        inCells += uids.size();
    EXPECT_EQ (inCells, row.slices.size()) << "every slice lands in exactly one cell";
}

INSTANTIATE_TEST_SUITE_P (Layouts, SliceLayoutTest, testing::ValuesIn (layoutCases),
                          [] (const testing::TestParamInfo<LayoutCase>& info) { return std::string (info.param.name); });

TEST (SliceLayout, StepIndexIsTheFirstPairHoldingTheSlice)
{
    juce::Array<SliceRecord> slices;
    for (const auto& placed : { centredAt (1, 0, 0), centredAt (2, 30, 0), centredAt (3, 60, 0), centredAt (4, 90, 0) })
        slices.add (sliceAt (placed));
    const SliceLayout layout (slices);

    const std::pair<juce::int64, int> expected[] = { { 1, 0 }, { 4, 0 }, { 2, 1 }, { 3, 1 }, { 99, 0 } };
    for (const auto& [uid, index] : expected)
        EXPECT_EQ (layout.stepIndexOf (uid), index) << "slice " << uid;
}

TEST (SliceLayout, MasksPlayNoPart)
{
    auto slice = sliceAt (centredAt (1, 0, 0));
    slice.mask.addEllipse (500.0f, 500.0f, 10.0f, 10.0f);
    juce::Array<SliceRecord> slices { slice, sliceAt (centredAt (2, 5, 0)) };

    const SliceLayout layout (slices);
    EXPECT_EQ (layout.getColumns(), (std::vector<UidList> { { 1, 2 } }));
}
} // namespace
