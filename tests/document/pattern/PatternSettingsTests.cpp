/*
 * Checks how PatternSettings and GridBorders are written to and read from juce ValueTrees, and how
 * FactoryGrid::loadBorders takes borders from such a tree. Most trees pass through XML text first,
 * which turns every stored value into a string. Reading therefore has to parse text.
 */
#include "pattern/FactoryGrid.h"
#include "keys/DocumentIds.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
// Writing to XML and parsing it back leaves every property value as a string.
juce::ValueTree throughXmlText (const juce::ValueTree& tree)
{
    return juce::ValueTree::fromXml (tree.toXmlString());
}

juce::ValueTree parameter (const juce::String& id, const juce::var& value)
{
    return juce::ValueTree ("Parameter", { { "id", id }, { "type", "i" }, { "value", value } });
}

juce::ValueTree border (const juce::String& axis, int value)
{
    return juce::ValueTree ("Border", { { "axis", axis }, { "value", value } });
}

// Builds a Pattern tree from the given children and reads it after the XML round trip.
PatternSettings readParameters (std::initializer_list<juce::ValueTree> children)
{
    juce::ValueTree pattern (DocumentIds::Pattern);
    for (const auto& child : children)
        pattern.appendChild (child, nullptr);
    return PatternSettings::fromValueTree (throughXmlText (pattern));
}
} // namespace

TEST (PatternSettings, TreeHoldsEightTypedParametersInOrder)
{
    const auto tree = PatternSettings().toValueTree();
    EXPECT_EQ (tree.getType().toString(), "Pattern");

    // Integer settings are typed "i" and flags "b".
    const std::vector<std::pair<const char*, const char*>> expected {
        { "grain", "i" }, { "flipX", "b" }, { "flipY", "b" }, { "repeat", "i" },
        { "block", "i" }, { "mirrorX", "b" }, { "mirrorY", "b" }, { "random", "b" }
    };
    ASSERT_EQ (tree.getNumChildren(), static_cast<int> (expected.size()));
    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        EXPECT_EQ (tree.getChild (i).getType().toString(), "Parameter");
        EXPECT_EQ (tree.getChild (i)[DocumentIds::id].toString(), expected[static_cast<size_t> (i)].first);
        EXPECT_EQ (tree.getChild (i)[DocumentIds::type].toString(), expected[static_cast<size_t> (i)].second);
    }
}

TEST (PatternSettings, RoundTripsThroughXmlText)
{
    PatternSettings settings;
    settings.grain = PatternSettings::column;
    settings.flipY = true;
    settings.repeat = 3;
    settings.block = 2;
    settings.mirrorX = true;
    settings.random = true;

    const auto tree = throughXmlText (settings.toValueTree());
    // The value comes back as a string, yet reading still gives equal settings.
    EXPECT_TRUE (tree.getChild (0)[DocumentIds::value].isString());
    EXPECT_EQ (PatternSettings::fromValueTree (tree), settings);
    EXPECT_EQ (PatternSettings::fromValueTree (throughXmlText (PatternSettings().toValueTree())), PatternSettings());
}

TEST (PatternSettings, ReadsWhatIsStoredOverTheDefaults)
{
    PatternSettings blockThree;
    blockThree.block = 3;
    EXPECT_EQ (readParameters ({ parameter ("block", 3) }), blockThree);
    // A tree with no children reads as the default settings.
    EXPECT_EQ (PatternSettings::fromValueTree (juce::ValueTree (DocumentIds::Pattern)), PatternSettings());

    // Any child type counts, unknown ids are ignored and a later id overrides an earlier one.
    const auto read = readParameters ({ parameter ("grain", 2), parameter ("colour", 9),
                                        juce::ValueTree ("Other", { { "id", "flipX" }, { "value", true } }),
                                        parameter ("grain", "4") });
    EXPECT_EQ (read.grain, 4);
    EXPECT_TRUE (read.flipX);
}

struct StoredLimitCase
{
    const char* name;
    const char* id;
    const char* stored;
    int block;
    int repeat;
};

void PrintTo (const StoredLimitCase& c, std::ostream* os) { *os << c.name; }

class StoredLimits : public ::testing::TestWithParam<StoredLimitCase>
{
};

TEST_P (StoredLimits, AreBroughtIntoRangeWhenRead)
{
    const auto read = readParameters ({ parameter (GetParam().id, GetParam().stored) });
    EXPECT_EQ (read.block, GetParam().block);
    EXPECT_EQ (read.repeat, GetParam().repeat);
}

// Block is held between 1 and maxBlock. Repeat is capped at 1024, but values below 2 are kept as
// stored. The field not in the tree stays at its default of 1.
INSTANTIATE_TEST_SUITE_P (
    BlockAndModulo, StoredLimits,
    ::testing::Values (
        StoredLimitCase { "BlockZero", "block", "0", 1, 1 },
        StoredLimitCase { "BlockNegative", "block", "-7", 1, 1 },
        StoredLimitCase { "BlockHuge", "block", "2147483647", PatternSettings::maxBlock, 1 },
        StoredLimitCase { "BlockInRange", "block", "40", 40, 1 },
        StoredLimitCase { "ModuloAtTheStepLimit", "repeat", "1024", 1, 1024 },
        StoredLimitCase { "ModuloBeyondTheStepLimit", "repeat", "100000", 1, 1024 },
        StoredLimitCase { "ModuloBelowTwoStaysOff", "repeat", "-3", 1, -3 }),
    [] (const ::testing::TestParamInfo<StoredLimitCase>& info) { return std::string (info.param.name); });

TEST (GridBorders, TreeListsXBordersThenYBorders)
{
    // X borders are written first in the order given, unsorted, then the y borders, each as a
    // Border child with an axis and a value.
    const GridBorders borders { { 30, -10 }, { 5 } };
    const auto tree = borders.toValueTree();
    EXPECT_EQ (tree.getType().toString(), "grid");
    ASSERT_EQ (tree.getNumChildren(), 3);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "Border");
    EXPECT_EQ (tree.getChild (0)[DocumentIds::axis].toString(), "x");
    EXPECT_EQ (static_cast<int> (tree.getChild (1)[DocumentIds::value]), -10);
    EXPECT_EQ (tree.getChild (2)[DocumentIds::axis].toString(), "y");
}

TEST (GridBorders, RoundTripThroughXmlTextIntoAGrid)
{
    const GridBorders borders { { 120, -10, 55 }, { 7, 300 } };
    const auto tree = throughXmlText (borders.toValueTree());
    EXPECT_TRUE (tree.getChild (0)[DocumentIds::value].isString());

    FactoryGrid grid (10);
    // loadBorders parses the string values and restores both arrays in their stored order.
    grid.loadBorders (tree);
    EXPECT_EQ (grid.getBorders().x, borders.x);
    EXPECT_EQ (grid.getBorders().y, borders.y);
}

TEST (GridBorders, LoadingDropsRepeatsAndTreatsAnyOtherAxisAsY)
{
    juce::ValueTree grid (DocumentIds::grid);
    for (const auto& child : { border ("x", 100), border ("x", 100), border ("y", 50), border ("z", 60), border ("y", 50) })
        grid.appendChild (child, nullptr);

    FactoryGrid factory (10);
    // Loading replaces these earlier borders. A repeated value on one axis is kept once, at its
    // first place, and axis "z" reads as y, so y becomes 50 then 60.
    factory.setBorders ({ 1, 2, 3 }, { 4 });
    factory.loadBorders (throughXmlText (grid));
    EXPECT_EQ (factory.getBorders().x, juce::Array<int> ({ 100 }));
    EXPECT_EQ (factory.getBorders().y, juce::Array<int> ({ 50, 60 }));
}
