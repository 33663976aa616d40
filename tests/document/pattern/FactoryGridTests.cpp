/*
 * Sorts slices into columns and rows by the centres of their rectangles. FactoryGrid either
 * derives borders from groups of nearby centres, using its snap distance, or uses borders set
 * beforehand. setSlices is the call that rebuilds columns, rows and cells from whichever borders
 * it has. The tests cover a worked example, grouping at the snap edge, given and unordered
 * borders, empty and non-numeric input, and the settings file from which the default constructor
 * reads its snap.
 */
#include "pattern/FactoryGrid.h"
#include "GridTestSlices.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

using namespace vantor;

using GridTestSlices::rectangleSlice;

namespace
{
enum SliceId : juce::int64
{
    A = 1,
    B,
    C,
    D
};

// Four 100 by 50 slices, two across and two down, 10 apart. With snap 10 each centre starts its
// own group: x centres 50 and 160, y centres 25 and 85.
juce::Array<Slice> workedExampleSlices()
{
    return { rectangleSlice (A, 0, 0, 100, 50), rectangleSlice (B, 110, 0, 210, 50),
             rectangleSlice (C, 0, 60, 100, 110), rectangleSlice (D, 110, 60, 210, 110) };
}

/** A slice whose centre lies at x (and y 25). */
Slice sliceCentredAt (juce::int64 id, float x)
{
    return rectangleSlice (id, x - 5, 20, x + 5, 30);
}

// Gives only the x borders that a grid with this snap derives from the slices.
juce::Array<int> xBordersFor (const juce::Array<Slice>& slices, int snap)
{
    FactoryGrid grid (snap);
    grid.setSlices (slices);
    return grid.getBorders().x;
}

using Ids = FactoryGrid::IdList;
} // namespace

TEST (FactoryGrid, DerivesTheWorkedExample)
{
    FactoryGrid grid (10);
    grid.setSlices (workedExampleSlices());

    // The outer borders sit 10 beyond the outermost extents (0 - 10 and 210 + 10), and the inner
    // one is midway across the gap, (100 + 110) / 2 = 105. On y this gives -10, (50 + 60) / 2 = 55
    // and 120.
    EXPECT_EQ (grid.getBorders().x, juce::Array<int> ({ -10, 105, 220 }));
    EXPECT_EQ (grid.getBorders().y, juce::Array<int> ({ -10, 55, 120 }));
    EXPECT_EQ (grid.getColumns(), juce::Array<Ids> ({ Ids { A, C }, Ids { B, D } }));
    EXPECT_EQ (grid.getRows(), juce::Array<Ids> ({ Ids { A, B }, Ids { C, D } }));
}

TEST (FactoryGrid, CellKeysCountColumnsFirstThenRowsTimesColumns)
{
    FactoryGrid grid (10);
    grid.setSlices (workedExampleSlices());

    // A cell's key is column + row * column count, so D at column 1, row 1 gets 1 + 1 * 2 = 3.
    // Positions outside the grid give an empty list.
    const std::map<int, Ids> expected { { 0, { A } }, { 1, { B } }, { 2, { C } }, { 3, { D } } };
    EXPECT_EQ (grid.getCells(), expected);
    EXPECT_EQ (grid.getCell (1, 1), Ids { D });
    EXPECT_EQ (grid.getCell (0, 1), Ids { C });
    EXPECT_TRUE (grid.getCell (5, 7).isEmpty());
}

TEST (FactoryGrid, OverlappingGroupsShareTheBorderBetweenTheirCentres)
{
    // The extents overlap (120 > 100), so the inner border comes from the centres 60 and 150: (60
    // + 150) / 2 = 105.
    EXPECT_EQ (xBordersFor ({ rectangleSlice (A, 0, 0, 120, 50), rectangleSlice (B, 100, 0, 200, 50) }, 10),
               juce::Array<int> ({ -10, 105, 210 }));
}

TEST (FactoryGrid, GroupExtentFollowsTheMaskWhileTheCentreFollowsTheRectangle)
{
    // juce Path::addRectangle takes x, y, width and height, so the mask spans x 20 to 60. That
    // extent gives borders 20 - 10 = 10 and 60 + 10 = 70, while the centre still comes from the 0
    // to 100 rectangle.
    auto masked = rectangleSlice (A, 0, 0, 100, 50);
    masked.mask.addRectangle (20, 10, 40, 20);
    EXPECT_EQ (xBordersFor ({ masked }, 10), juce::Array<int> ({ 10, 70 }));
}

TEST (FactoryGrid, SortsSlicesIntoGivenBordersByTheirCentre)
{
    FactoryGrid grid (10);
    grid.setBorders ({ -10, 105, 220 }, { -10, 55, 120 });
    // A column takes centres above its left border, up to and including its right one. So 105
    // lands in column 0 and 106 in column 1, while -10 and 221 fall outside. All centres sit at y
    // 25, so row 0 gets all four and row 1 none. Given borders stay as set.
    grid.setSlices ({ sliceCentredAt (A, 105), sliceCentredAt (B, 221), sliceCentredAt (C, 106), sliceCentredAt (D, -10) });

    EXPECT_EQ (grid.getColumns(), juce::Array<Ids> ({ Ids { A }, Ids { C } }));
    EXPECT_EQ (grid.getRows(), juce::Array<Ids> ({ Ids { A, B, C, D }, Ids {} }));
    EXPECT_EQ (grid.getCell (0, 0), Ids { A });
    EXPECT_EQ (grid.getBorders().x, juce::Array<int> ({ -10, 105, 220 }));
}

TEST (FactoryGrid, UnorderedBordersMayPutASliceIntoSeveralColumns)
{
    FactoryGrid grid (10);
    // Each adjacent pair of borders makes a column even when out of order: (0, 100] takes 75 and
    // 25, (100, 50] takes nothing, and (50, 200] takes 75 again.
    grid.setBorders ({ 0, 100, 50, 200 }, { 0, 100 });
    grid.setSlices ({ sliceCentredAt (A, 75), sliceCentredAt (B, 25) });

    EXPECT_EQ (grid.getColumns(), juce::Array<Ids> ({ Ids { A, B }, Ids {}, Ids { A } }));
    EXPECT_EQ (grid.getCell (2, 0), Ids { A });
}

TEST (FactoryGrid, NoSlicesGiveTheDefaultBordersAndNothingElse)
{
    FactoryGrid grid (10);
    grid.setSlices (workedExampleSlices());
    // Clearing the slices resets both axes to the borders 0 and 32 and drops every earlier column,
    // row and cell.
    grid.setSlices ({});

    EXPECT_EQ (grid.getBorders().x, juce::Array<int> ({ 0, 32 }));
    EXPECT_EQ (grid.getBorders().y, juce::Array<int> ({ 0, 32 }));
    EXPECT_TRUE (grid.getColumns().isEmpty());
    EXPECT_TRUE (grid.getRows().isEmpty());
    EXPECT_TRUE (grid.getCells().empty());
}

TEST (FactoryGrid, ASingleSliceMakesOneCellWithMarginsAround)
{
    FactoryGrid grid (10);
    grid.setSlices ({ rectangleSlice (A, 30, 40, 70, 90) });

    // The x extent 30 to 70 widens to 20 and 80, and the y extent 40 to 90 widens to 30 and 100.
    EXPECT_EQ (grid.getBorders().x, juce::Array<int> ({ 20, 80 }));
    EXPECT_EQ (grid.getBorders().y, juce::Array<int> ({ 30, 100 }));
    EXPECT_EQ (grid.getCells().size(), 1u);
    EXPECT_EQ (grid.getCell (0, 0), Ids { A });
}

// centres become the x centres of test slices, and groupSizes lists how many slices each derived
// column holds, left to right.
struct GroupingCase
{
    const char* name;
    int snap;
    std::vector<float> centres;
    std::vector<int> groupSizes;
};

void PrintTo (const GroupingCase& c, std::ostream* os) { *os << c.name; }

class Grouping : public ::testing::TestWithParam<GroupingCase>
{
};

TEST_P (Grouping, GroupsCentresAgainstTheGroupsFirstMember)
{
    juce::Array<Slice> slices;
    for (auto centre : GetParam().centres)
        slices.add (sliceCentredAt (slices.size() + 1, centre));

    FactoryGrid grid (GetParam().snap);
    grid.setSlices (slices);

    std::vector<int> sizes;
    for (const auto& column : grid.getColumns())
        sizes.push_back (column.size());
    EXPECT_EQ (sizes, GetParam().groupSizes);
}

// Centres are sorted first. A centre then joins the current group only while it lies less than
// snap from that group's first centre: 109.5 joins 100, but 110 does not. 6 joins 0, yet 12 starts
// a new group. A snap of zero or less gives every slice its own group, even at equal centres.
INSTANTIATE_TEST_SUITE_P (
    Snap, Grouping,
    ::testing::Values (
        GroupingCase { "ExactlyTheSnapApartSplits", 10, { 100, 110 }, { 1, 1 } },
        GroupingCase { "JustInsideTheSnapJoins", 10, { 100, 109.5f }, { 2 } },
        GroupingCase { "ComparedWithTheFirstMemberNotThePrevious", 10, { 0, 6, 12 }, { 2, 1 } },
        GroupingCase { "SnapZeroSeparatesEverySlice", 0, { 50, 50, 60 }, { 1, 1, 1 } },
        GroupingCase { "NegativeSnapSeparatesEverySlice", -5, { 50, 50 }, { 1, 1 } },
        GroupingCase { "UnsortedInputIsSortedFirst", 10, { 300, 100, 305, 104 }, { 2, 2 } }),
    [] (const ::testing::TestParamInfo<GroupingCase>& info) { return std::string (info.param.name); });

TEST (FactoryGrid, RepeatedDerivedBordersAreDropped)
{
    // Three overlapping groups whose two inner borders both fall on 10.
    FactoryGrid grid (0);
    // With snap 0 each slice is its own group. The centres are 10, 10.25 and 10.5 and the extents
    // overlap, so both inner borders come out as 10 and only one is kept. The outer borders are 0
    // - 10 and 21 + 10.
    grid.setSlices ({ rectangleSlice (A, 0, 0, 20, 10), rectangleSlice (B, 0, 0, 20.5f, 10), rectangleSlice (C, 0, 0, 21, 10) });

    EXPECT_EQ (grid.getColumns().size(), 3);
    EXPECT_EQ (grid.getBorders().x, juce::Array<int> ({ -10, 10, 31 }));
}

TEST (FactoryGrid, BordersAloneDoNotRebuildTheGridUntilSlicesAreSet)
{
    FactoryGrid grid (10);
    grid.setSlices (workedExampleSlices());
    // setBorders alone leaves the two derived columns in place. The next setSlices uses one x
    // border, which bounds no column, and two y borders, which bound one row. With no columns,
    // createSteps makes no steps.
    grid.setBorders ({ 0 }, { -10, 120 });
    EXPECT_EQ (grid.getColumns().size(), 2);

    grid.setSlices (workedExampleSlices());
    EXPECT_TRUE (grid.getColumns().isEmpty());
    EXPECT_EQ (grid.getRows().size(), 1);
    EXPECT_TRUE (grid.createSteps (PatternSettings()).isEmpty());
}

TEST (FactoryGrid, SlicesWithNonNumericCoordinatesLandNowhere)
{
    Slice broken;
    broken.uniqueId = B;
    // Every point of this path has a nan coordinate, and the slice joins neither a derived group
    // nor a column between given borders.
    broken.inputRect.restoreFromString ("m nan nan l nan 10 l 10 nan z");
    const juce::Array<Slice> slices { rectangleSlice (A, 0, 0, 100, 50), broken, rectangleSlice (C, 110, 0, 210, 50) };

    FactoryGrid derived (10);
    derived.setSlices (slices);
    EXPECT_EQ (derived.getColumns().getFirst(), Ids { A });

    FactoryGrid given (10);
    given.setBorders ({ -10, 105, 220 }, { -10, 55 });
    given.setSlices (slices);
    EXPECT_EQ (given.getColumns(), juce::Array<Ids> ({ Ids { A }, Ids { C } }));
}

TEST (FactorySettingsFile, IsCreatedWithTheDefaultWhenMissing)
{
    TemporaryHome home;
    const auto file = home.getDocuments().getChildFile ("Vantor/preferences/factory.ini");
    // The settings file lies under the documents folder of the temporary home.
    EXPECT_EQ (FactoryGrid::getSettingsFile(), file);
    ASSERT_FALSE (file.exists());

    // Constructing without a snap reads the file, creating it with SNAP=10 and a CRLF ending when
    // it is missing.
    EXPECT_EQ (FactoryGrid().getSnap(), 10);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), "SNAP=10\r\n");
}

TEST (FactorySettingsFile, TheConstructorReadsTheSnapDistance)
{
    TemporaryHome home;
    const auto file = FactoryGrid::getSettingsFile();
    // The preferences folder has to exist before the file can be written.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("SNAP=25\r\n"));
    EXPECT_EQ (FactoryGrid().getSnap(), 25);
}

struct SettingsFileCase
{
    const char* name;
    const char* content;
    int snap;
};

void PrintTo (const SettingsFileCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileContent : public ::testing::TestWithParam<SettingsFileCase>
{
};

TEST_P (SettingsFileContent, GivesTheSnapAfterTheFirstEqualsOfTheFirstLine)
{
    const juce::TemporaryFile temporary (".ini");
    const auto& file = temporary.getFile();
    {
        // The stream lives in its own block so the file is closed before readSnap opens it.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        out.write (GetParam().content, strlen (GetParam().content));
    }
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (FactoryGrid::readSnap (file), GetParam().snap);
}

// Only the first line counts, ending at a carriage return or line feed. The key before the first
// equals sign is not checked, so MARGIN=3 gives 3. The rest is read as an integer that skips
// leading blanks and stops at trailing text. Text with no leading number gives 0, as "=5" does
// after the first equals sign.
INSTANTIATE_TEST_SUITE_P (
    Lines, SettingsFileContent,
    ::testing::Values (
        SettingsFileCase { "Written", "SNAP=25\r\n", 25 },
        SettingsFileCase { "WithoutLineBreak", "SNAP=7", 7 },
        SettingsFileCase { "EmptyValue", "SNAP=", 0 },
        SettingsFileCase { "OnlyTheFirstLineCounts", "MARGIN=3\r\nSNAP=25\r\n", 3 },
        SettingsFileCase { "CarriageReturnEndsTheLine", "SNAP=12\rSNAP=40", 12 },
        SettingsFileCase { "NoEqualsSign", "SNAP 25\r\n", 0 },
        SettingsFileCase { "EmptyFirstLine", "\r\nSNAP=25\r\n", 0 },
        SettingsFileCase { "EmptyFile", "", 0 },
        SettingsFileCase { "NegativeKept", "SNAP=-4\r\n", -4 },
        SettingsFileCase { "LeadingBlanksAndTrailingText", "SNAP=  15px\r\n", 15 },
        SettingsFileCase { "OnlyTheFirstEqualsSplits", "SNAP==5\r\n", 0 }),
    [] (const ::testing::TestParamInfo<SettingsFileCase>& info) { return std::string (info.param.name); });

TEST (FactorySettingsFile, UncreatableFileGivesTheDefault)
{
    TemporaryHome home;
    // A plain file where the preferences folder should be.
    const auto preferences = FactoryGrid::getSettingsFile().getParentDirectory();
    // A plain file with the preferences folder's name blocks creating that folder. The constructor
    // then falls back to snap 10 and no settings file appears.
    ASSERT_TRUE (preferences.getParentDirectory().createDirectory());
    ASSERT_TRUE (preferences.replaceWithText ("in the way"));

    EXPECT_EQ (FactoryGrid().getSnap(), 10);
    EXPECT_FALSE (FactoryGrid::getSettingsFile().exists());
}
