/*
 * Checks how FactoryGrid::createSteps turns a filled grid into steps under PatternSettings. Grain
 * picks the walk order, or makes a whole row or column one step. Flips reverse the walk and
 * mirrors fold the far half onto the near one. Block joins consecutive steps, and repeat deals
 * them round-robin into a set number of outputs. Worked 3 by 2 cases, edge cases, the fixed
 * PatternRandom sequence and a random comparison with a full reference walk all compare step lists
 * written by describe.
 */
#include "pattern/FactoryGrid.h"
#include "GridTestSlices.h"

#include <gtest/gtest.h>

#include <random>

using namespace vantor;

using GridTestSlices::describe;
using GridTestSlices::rectangleSlice;

namespace
{
/** A grid of `columns` x `rows` cells, one slice each, ids 1, 2, 3 ... row by row (a, b, c ...),
    except the id `missing` (0: none missing). */
FactoryGrid makeGrid (int columns, int rows, juce::int64 missing = 0)
{
    // Slices are 100 by 50 on a 110 by 60 pitch, leaving 10 between neighbours, so with snap 10
    // each slice gets its own column and row. In a 3 by 2 grid, id 5 is column 1 of row 1, letter
    // e.
    juce::Array<Slice> slices;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (const juce::int64 id = 1 + c + r * columns; id != missing)
                slices.add (rectangleSlice (id, c * 110.0f, r * 60.0f, c * 110.0f + 100.0f, r * 60.0f + 50.0f));

    FactoryGrid grid (10);
    grid.setSlices (slices);
    return grid;
}

PatternSettings settingsWith (std::function<void (PatternSettings&)> change)
{
    PatternSettings settings;
    change (settings);
    return settings;
}

struct PatternCase
{
    const char* name;
    PatternSettings settings;
    const char* steps;
};

void PrintTo (const PatternCase& c, std::ostream* os) { *os << c.name; }

class WorkedPatterns : public ::testing::TestWithParam<PatternCase>
{
};

// Three columns and two rows: row 0 holds a, b, c and row 1 holds d, e, f.
TEST_P (WorkedPatterns, GenerateTheDocumentedSteps)
{
    const auto grid = makeGrid (3, 2);
    // A fresh state 1 for each case makes the random order repeatable.
    PatternRandom random (1);
    EXPECT_EQ (describe (grid.createSteps (GetParam().settings, random)), GetParam().steps);
}

using S = PatternSettings;

// MirrorX walks (3 + 1) / 2 = 2 columns, pairing column 0 with 2 and the middle column with
// itself, so b is listed twice. MirrorY pairs each top cell with the one below. Block 2 joins base
// steps into a b, c d and e f. Repeat sends base step i to output i % repeat, so 4 gives [a e] [b
// f] [c] [d]. With block 2 the blocks themselves are dealt: [a b e f] [c d].
INSTANTIATE_TEST_SUITE_P (
    ThreeByTwo, WorkedPatterns,
    ::testing::Values (
        PatternCase { "Horizontal", {}, "[a] [b] [c] [d] [e] [f]" },
        PatternCase { "FlipX", settingsWith ([] (S& s) { s.flipX = true; }), "[c] [b] [a] [f] [e] [d]" },
        PatternCase { "FlipY", settingsWith ([] (S& s) { s.flipY = true; }), "[d] [e] [f] [a] [b] [c]" },
        PatternCase { "Vertical", settingsWith ([] (S& s) { s.grain = S::vertical; }), "[a] [d] [b] [e] [c] [f]" },
        PatternCase { "VerticalFlipX", settingsWith ([] (S& s) { s.grain = S::vertical; s.flipX = true; }), "[c] [f] [b] [e] [a] [d]" },
        PatternCase { "Row", settingsWith ([] (S& s) { s.grain = S::row; }), "[a b c] [d e f]" },
        PatternCase { "RowFlipX", settingsWith ([] (S& s) { s.grain = S::row; s.flipX = true; }), "[c b a] [f e d]" },
        PatternCase { "Column", settingsWith ([] (S& s) { s.grain = S::column; }), "[a d] [b e] [c f]" },
        PatternCase { "MirrorX", settingsWith ([] (S& s) { s.mirrorX = true; }), "[a c] [b b] [d f] [e e]" },
        PatternCase { "MirrorY", settingsWith ([] (S& s) { s.mirrorY = true; }), "[a d] [b e] [c f]" },
        PatternCase { "MirrorXY", settingsWith ([] (S& s) { s.mirrorX = s.mirrorY = true; }), "[a c d f] [b b e e]" },
        PatternCase { "RowMirrorX", settingsWith ([] (S& s) { s.grain = S::row; s.mirrorX = true; }), "[a c b b] [d f e e]" },
        PatternCase { "Block2", settingsWith ([] (S& s) { s.block = 2; }), "[a b] [c d] [e f]" },
        PatternCase { "Block4", settingsWith ([] (S& s) { s.block = 4; }), "[a b c d] [e f]" },
        PatternCase { "Modulo2", settingsWith ([] (S& s) { s.repeat = 2; }), "[a c e] [b d f]" },
        PatternCase { "Modulo3", settingsWith ([] (S& s) { s.repeat = 3; }), "[a d] [b e] [c f]" },
        PatternCase { "Modulo4", settingsWith ([] (S& s) { s.repeat = 4; }), "[a e] [b f] [c] [d]" },
        PatternCase { "Modulo2Block2", settingsWith ([] (S& s) { s.repeat = 2; s.block = 2; }), "[a b e f] [c d]" },
        PatternCase { "RandomFromState1", settingsWith ([] (S& s) { s.grain = S::randomOrder; }), "[f] [a] [e] [c] [d] [b]" }),
    [] (const ::testing::TestParamInfo<PatternCase>& info) { return std::string (info.param.name); });

struct EdgeCase
{
    const char* name;
    int columns;
    int rows;
    juce::int64 missing;
    PatternSettings settings;
    const char* steps;
};

void PrintTo (const EdgeCase& c, std::ostream* os) { *os << c.name; }

class PatternEdges : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P (PatternEdges, GenerateTheExpectedSteps)
{
    const auto& c = GetParam();
    const auto grid = makeGrid (c.columns, c.rows, c.missing);
    PatternRandom random (1);
    EXPECT_EQ (describe (grid.createSteps (c.settings, random)), c.steps);
}

// Missing id 5 removes e. MirrorX on 4 columns walks columns 0 and 1, pairing 0 with 3 and 1 with
// 2, and flipX starts that walk at column 1. With repeat of 2 or more there are always repeat
// outputs, padded with empty ones: 8 for six steps, 3 for an unknown grain, 2 for an empty grid.
INSTANTIATE_TEST_SUITE_P (
    Grids, PatternEdges,
    ::testing::Values (
        EdgeCase { "HorizontalSkipsAnEmptyCell", 3, 2, 5, {}, "[a] [b] [c] [d] [f]" },
        EdgeCase { "RowKeepsTheRowOfAnEmptyCell", 3, 2, 5, settingsWith ([] (S& s) { s.grain = S::row; }), "[a b c] [d f]" },
        EdgeCase { "EvenMirrorXNeverRepeatsIds", 4, 1, 0, settingsWith ([] (S& s) { s.mirrorX = true; }), "[a d] [b c]" },
        EdgeCase { "FlipXWithMirrorXWalksTheLeftHalfBackwards", 4, 1, 0, settingsWith ([] (S& s) { s.mirrorX = s.flipX = true; }), "[b c] [a d]" },
        EdgeCase { "ModuloBeyondTheStepsPadsWithEmptySteps", 3, 2, 0, settingsWith ([] (S& s) { s.repeat = 8; }), "[a] [b] [c] [d] [e] [f] [] []" },
        EdgeCase { "UnknownGrainMakesNoSteps", 3, 2, 0, settingsWith ([] (S& s) { s.grain = 0; }), "" },
        EdgeCase { "UnknownGrainWithModuloMakesEmptySteps", 3, 2, 0, settingsWith ([] (S& s) { s.grain = 6; s.repeat = 3; }), "[] [] []" },
        EdgeCase { "EmptyGridMakesNoSteps", 0, 0, 0, {}, "" },
        EdgeCase { "EmptyGridWithModuloMakesEmptySteps", 0, 0, 0, settingsWith ([] (S& s) { s.repeat = 2; }), "[] []" },
        EdgeCase { "BlockBelowOneActsAsOne", 3, 1, 0, settingsWith ([] (S& s) { s.block = 0; }), "[a] [b] [c]" },
        EdgeCase { "HugeBlockWithModuloStaysBounded", 3, 1, 0, settingsWith ([] (S& s) { s.block = std::numeric_limits<int>::max(); s.repeat = 2; }), "[a b c] []" }),
    [] (const ::testing::TestParamInfo<EdgeCase>& info) { return std::string (info.param.name); });

TEST (PatternGeneration, RowOnEmptyRowsYieldsOneEmptyStepPerRow)
{
    auto grid = makeGrid (3, 1);
    // The y borders lie far beyond every slice, so both slices land in columns but in no row. Row
    // grain still makes one empty step for each of the two rows, while horizontal makes none.
    grid.setBorders ({ -10, 105, 215, 330 }, { 1000, 2000, 3000 });
    grid.setSlices ({ rectangleSlice (1, 0, 0, 100, 50), rectangleSlice (2, 110, 0, 210, 50) });

    PatternSettings settings;
    settings.grain = PatternSettings::row;
    EXPECT_EQ (describe (grid.createSteps (settings)), "[] []");
    settings.grain = PatternSettings::horizontal;
    EXPECT_EQ (describe (grid.createSteps (settings)), "");
}

TEST (PatternGeneration, ModuloIsHeldToTheStepLimit)
{
    const auto grid = makeGrid (2, 1);
    PatternSettings settings;
    settings.repeat = std::numeric_limits<int>::max();
    // A huge repeat is capped at maxRepeat outputs.
    EXPECT_EQ (grid.createSteps (settings).size(), PatternSettings::maxRepeat);
}

TEST (PatternRandom, FollowsTheDocumentedSequenceFromStateOne)
{
    // State 1 always yields this sequence, which is what makes the random expectations above
    // fixed.
    PatternRandom random (1);
    for (auto expected : { 41, 18467, 6334, 26500, 19169, 15724 })
        EXPECT_EQ (random.next(), expected);
}

TEST (PatternRandom, RandomGrainWithShuffleDrawsForBaseAndOutputSteps)
{
    const auto grid = makeGrid (3, 2);
    PatternSettings settings;
    settings.grain = PatternSettings::randomOrder;
    settings.random = true;
    settings.block = 2;

    PatternRandom random (1);
    // Block 2 turns six base steps into three. The final state must equal nine draws: one per base
    // step for the random grain, plus one per output step for the shuffle.
    EXPECT_EQ (grid.createSteps (settings, random).size(), 3);

    PatternRandom expected (1);
    for (int i = 0; i < 6 + 3; ++i)
        expected.next();
    EXPECT_EQ (random.getState(), expected.getState());
}

TEST (PatternRandom, SuccessiveShufflesDiffer)
{
    const auto grid = makeGrid (4, 4);
    PatternSettings settings;
    settings.random = true;

    PatternRandom random (1);
    // The same PatternRandom carries on between calls, so the second shuffle starts from a later
    // state.
    const auto first = grid.createSteps (settings, random);
    EXPECT_NE (describe (grid.createSteps (settings, random)), describe (first));
}

/** The walk over a grid exactly as written: every position visited, empty groups skipped (or, for
    rows and columns, contributing nothing). The grid under test only visits filled positions. */
FactoryGrid::Steps walkEveryPosition (const FactoryGrid& grid, const PatternSettings& s)
{
    const int c = grid.getColumns().size();
    const int r = grid.getRows().size();
    // Mirroring halves the walk, rounding up: 5 columns give cw = 3, and column 2 then pairs with
    // itself.
    const int cw = s.mirrorX ? (c + 1) / 2 : c;
    const int rw = s.mirrorY ? (r + 1) / 2 : r;
    auto group = [&] (int k, int l)
    {
        // Flips reverse the position inside the halved range, and the mirror cells are then taken
        // from the far side of the full grid.
        const int col = s.flipX ? cw - 1 - k : k;
        const int row = s.flipY ? rw - 1 - l : l;
        auto ids = grid.getCell (col, row);
        if (s.mirrorX) ids.addArray (grid.getCell (c - 1 - col, row));
        if (s.mirrorY) ids.addArray (grid.getCell (col, r - 1 - row));
        if (s.mirrorX && s.mirrorY) ids.addArray (grid.getCell (c - 1 - col, r - 1 - row));
        return ids;
    };

    FactoryGrid::Steps steps;
    // Vertical and column grains walk columns outside and rows inside. Every other grain walks
    // rows outside.
    const bool rowsOuter = s.grain != PatternSettings::vertical && s.grain != PatternSettings::column;
    const int outer = rowsOuter ? rw : cw;
    const int inner = rowsOuter ? cw : rw;
    for (int o = 0; o < outer; ++o)
    {
        FactoryGrid::IdList line;
        for (int i = 0; i < inner; ++i)
        {
            const auto ids = rowsOuter ? group (i, o) : group (o, i);
            // Row and column grains gather a whole line into one step even when it stays empty.
            // Other grains add each non-empty group as its own step.
            if (s.grain == PatternSettings::row || s.grain == PatternSettings::column)
                line.addArray (ids);
            else if (! ids.isEmpty())
                steps.add (ids);
        }
        if (s.grain == PatternSettings::row || s.grain == PatternSettings::column)
            steps.add (line);
    }
    return steps;
}

TEST (PatternGeneration, VisitingOnlyFilledCellsMatchesTheFullWalkOnSparseGrids)
{
    std::mt19937 engine (7);
    for (int trial = 0; trial < 40; ++trial)
    {
        // Each trial has 1 to 7 columns and 1 to 6 rows, with borders every 100.
        const int columns = 1 + static_cast<int> (engine() % 7);
        const int rows = 1 + static_cast<int> (engine() % 6);
        juce::Array<int> xs, ys;
        for (int i = 0; i <= columns; ++i) xs.add (i * 100);
        for (int j = 0; j <= rows; ++j) ys.add (j * 100);

        juce::Array<Slice> slices;
        // Each of 12 ids is kept with odds two in three, as a 1 by 1 slice at a random spot. Many
        // cells stay empty and some hold several slices.
        for (juce::int64 id = 1; id <= 12; ++id)
            if (engine() % 3 != 0)
            {
                const auto x = static_cast<float> (engine() % static_cast<unsigned> (columns * 100));
                const auto y = static_cast<float> (engine() % static_cast<unsigned> (rows * 100));
                slices.add (rectangleSlice (id, x, y, x + 1, y + 1));
            }

        FactoryGrid grid (10);
        grid.setBorders (xs, ys);
        grid.setSlices (slices);

        // The four flag bits cover every combination of flipX, flipY, mirrorX and mirrorY, for
        // each grain in the range.
        for (int grain = PatternSettings::horizontal; grain <= PatternSettings::column; ++grain)
            for (int flags = 0; flags < 16; ++flags)
            {
                PatternSettings s;
                s.grain = grain;
                s.flipX = flags & 1;
                s.flipY = flags & 2;
                s.mirrorX = flags & 4;
                s.mirrorY = flags & 8;
                ASSERT_EQ (describe (grid.createSteps (s)), describe (walkEveryPosition (grid, s)))
                    << "trial " << trial << " grain " << grain << " flags " << flags;
            }
    }
}
} // namespace
