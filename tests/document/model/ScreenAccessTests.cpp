/*
 * Tests screen access through ModelFixture. It covers reading screens, the slice count and the
 * composition size from the document, adopted screens that last until the document changes, the
 * rule for the output setup file path, and achievements that setups and slice clicks trigger.
 * makeSetup writes screens through setScreens, and each test then reads them through the `screens`
 * member. Snapshots taken before an edit keep their old contents, while fresh reads follow the
 * document.
 */
#include "ModelFixture.h"
#include "keys/DocumentIds.h"

using namespace vantor;

namespace
{
class ScreenAccess : public ModelFixture
{
protected:
    /** `count` screens holding `slicesEach` slices each. */
    void makeSetup (int count, int slicesEach)
    {
        juce::Array<Screen> setup;
        // nextId runs across all screens, so slice ids are unique over the whole setup. For
        // example, two screens of two slices get 1001 to 1004, and the screens are numbered from
        // 1.
        juce::int64 nextId = 1;
        for (int s = 0; s < count; ++s)
        {
            juce::Array<Slice> slices;
            for (int i = 0; i < slicesEach; ++i)
                slices.add (makeSlice (1000 + nextId++, 0, 0));
            setup.add (makeScreen (s + 1, slices));
        }
        setScreens (setup);
    }

    bool triggered (const Achievement& builtIn) { return achievements.getAchievement (builtIn).triggered; }
};

// One row of the parameter table: how many screens and how many slices each, which built-in
// achievement to check, and whether it should have triggered.
struct SetupCase
{
    const char* name;
    int screens;
    int slicesEach;
    const Achievement* counted;
    bool expected;
};

class SetupSize : public ScreenAccess, public testing::WithParamInterface<SetupCase>
{
};
} // namespace

TEST_P (SetupSize, CountsTheAchievementsOfLargeAndTinySetups)
{
    const auto& c = GetParam();
    makeSetup (c.screens, c.slicesEach);

    const auto read = screens.getScreens();

    EXPECT_EQ (read.size(), c.screens);
    EXPECT_EQ (screens.getSliceCount(), c.screens * c.slicesEach);
    // The cases come in boundary pairs: 20 against 19 screens for screenJunkie, 2 × 1000 against 1
    // × 1999 slices for sliceJunkie, and one against two slices for minimalist.
    EXPECT_EQ (triggered (*c.counted), c.expected);
}

INSTANTIATE_TEST_SUITE_P (ScreenManager, SetupSize,
                          testing::Values (SetupCase { "TwentyScreens", 20, 1, &Achievement::screenJunkie, true },
                                           SetupCase { "NineteenScreens", 19, 1, &Achievement::screenJunkie, false },
                                           SetupCase { "TwoThousandSlices", 2, 1000, &Achievement::sliceJunkie, true },
                                           SetupCase { "OneSliceShort", 1, 1999, &Achievement::sliceJunkie, false },
                                           SetupCase { "OneScreenOneSlice", 1, 1, &Achievement::minimalist, true },
                                           SetupCase { "OneScreenTwoSlices", 1, 2, &Achievement::minimalist, false }),
                          [] (const testing::TestParamInfo<SetupCase>& info) { return info.param.name; });

// Reading when no screens exist gives an empty list and zero slices, and it leaves a screens node
// in the document.
TEST_F (ScreenAccess, ReadingWithoutScreensCreatesTheEmptyNode)
{
    EXPECT_TRUE (screens.getScreens().isEmpty());
    EXPECT_EQ (screens.getSliceCount(), 0);
    EXPECT_TRUE (data.getDocument().getChildWithName (DocumentIds::screens).isValid());
}

TEST_F (ScreenAccess, ReadsFollowTheDocumentWhileEarlierSnapshotsStayAsTheyWere)
{
    makeSetup (1, 2);
    const auto snapshot = screens.getSharedScreens();

    // Edits the tree directly rather than through setScreens: it adds slice 77 and renames the
    // screen.
    auto screenNode = data.getOrCreateChild (DocumentIds::screens).getChild (0);
    screenNode.appendChild (makeSlice (77, 5, 5).toValueTree(), nullptr);
    screenNode.setProperty (DocumentIds::name, "Renamed", nullptr);

    // The shared snapshot keeps its two slices, while a fresh read sees three slices and the new
    // name.
    EXPECT_EQ (snapshot->getReference (0).slices.size(), 2);
    const auto now = screens.getScreens();
    EXPECT_EQ (now.getReference (0).slices.size(), 3);
    EXPECT_EQ (now.getReference (0).name, "Renamed");
    EXPECT_EQ (screens.getSliceCount(), 3);

    // Setting an empty list clears the screens again.
    setScreens ({});
    EXPECT_TRUE (screens.getScreens().isEmpty());
}

TEST_F (ScreenAccess, AdoptedScreensStandUntilTheScreensChange)
{
    makeSetup (1, 2);
    // A changed copy, once adopted, is what later reads return.
    auto adopted = screens.getScreens();
    adopted.getReference (0).name = "Adopted";
    screens.adoptScreens (adopted);
    EXPECT_EQ (screens.getScreens().getReference (0).name, "Adopted");

    struct Change { const char* name; std::function<void()> make; };
    const Change changes[] = {
        { "property", [this] { data.getOrCreateChild (DocumentIds::screens).getChild (0).setProperty (DocumentIds::enabled, false, nullptr); } },
        { "undo", [this] { undo().undo(); } },
        { "slice", [this] { data.getOrCreateChild (DocumentIds::screens).getChild (0).getChild (0).getChild (0).setProperty (DocumentIds::path, "m 1 1", nullptr); } },
        { "new document", [this] { data.newDocument(); } },
    };
    for (const auto& change : changes)
    {
        // Each round rebuilds the setup and records an undoable rename, so the "undo" change has
        // something to undo. It then adopts the copy again before making its change.
        makeSetup (1, 2);
        undo().beginNewTransaction();
        data.getOrCreateChild (DocumentIds::screens).getChild (0).setProperty (DocumentIds::name, "Screen", &undo());
        screens.adoptScreens (adopted);
        change.make();
        // After each kind of change, whether to a property, by undo, deep inside a slice, or by a
        // new document, reads stop returning the adopted copy.
        EXPECT_NE (screens.getScreens().getFirst().name, "Adopted") << change.name;
    }
}

TEST_F (ScreenAccess, CompositionSizeCountsOnlyHugeInputs)
{
    auto node = data.getOrCreateChild (DocumentIds::screens);
    // x is stored as a number and y as a string, and both read back as integers.
    node.setProperty (DocumentIds::x, 8192, nullptr);
    node.setProperty (DocumentIds::y, "4095", nullptr);
    EXPECT_EQ (screens.getCompositionSize(), juce::Point<int> (8192, 4095));
    EXPECT_FALSE (triggered (Achievement::notTheSizeOfTheBoat));

    node.setProperty (DocumentIds::y, 4096, nullptr);
    // The return value is ignored. The call itself is what counts the achievement once y reaches
    // 4096.
    screens.getCompositionSize();
    EXPECT_TRUE (triggered (Achievement::notTheSizeOfTheBoat));
}

TEST_F (ScreenAccess, TheSetupFileMustBeAnAbsolutePath)
{
    auto node = data.getOrCreateChild (DocumentIds::screens);
    const auto file = home.getHome().getChildFile ("Setup.xml");
    node.setProperty (DocumentIds::assFile, file.getFullPathName(), nullptr);
    EXPECT_EQ (screens.getOutputSetupFile(), file);

    node.setProperty (DocumentIds::assFile, "../Setup.xml", nullptr);
    // A relative path yields a default juce::File rather than a file resolved against some folder.
    EXPECT_EQ (screens.getOutputSetupFile(), juce::File());
}

TEST_F (ScreenAccess, ClicksOnTheSameSliceCountAStreakThatAnotherSliceRestarts)
{
    const auto a = makeSlice (1, 0, 0), b = makeSlice (2, 20, 0);
    auto& streak = achievements.getAchievement (Achievement::maybeYesMaybeNo);

    screens.sliceClicked (a);
    screens.sliceClicked (a);
    screens.sliceClicked (a);
    // Three clicks on the same slice make a streak count of 2, so the first click starts the
    // streak. A click on another slice resets it to 0, and the next click on that slice raises it
    // to 1.
    EXPECT_EQ (streak.count, 2);
    screens.sliceClicked (b);
    EXPECT_EQ (streak.count, 0);
    screens.sliceClicked (b);
    EXPECT_EQ (streak.count, 1);
    // puttingInTheWork counts all five clicks, whichever slice they hit.
    EXPECT_EQ (achievements.getAchievement (Achievement::puttingInTheWork).count, 5);
}

TEST_F (ScreenAccess, TinySlicesCountPixelHunter)
{
    // A slice made with 2, 1 does not count, but one made with 1, 1 does.
    screens.sliceClicked (makeSlice (1, 0, 0, 2, 1));
    EXPECT_FALSE (triggered (Achievement::pixelHunter));
    screens.sliceClicked (makeSlice (2, 0, 0, 1, 1));
    EXPECT_TRUE (triggered (Achievement::pixelHunter));
}

TEST_F (ScreenAccess, AStepWithEverySliceCountsInYourFace)
{
    makeSetup (1, 3);
    screens.getScreens();
    // The setup's slices are 1001 to 1003. A step lighting two of them does not count, while one
    // lighting all three does.
    steps.setActiveStepSliceIds ({ 1001, 1002 });
    screens.sliceClicked (makeSlice (1001, 0, 0));
    EXPECT_FALSE (triggered (Achievement::inYourFace));

    steps.setActiveStepSliceIds ({ 1001, 1002, 1003 });
    screens.sliceClicked (makeSlice (1003, 0, 0));
    EXPECT_TRUE (triggered (Achievement::inYourFace));
}
