/*
 * Exercises the views part of the model through ModelFixture, over a setup of screen 1 with slices
 * 11 and 12 and screen 2 with slice 21. Each view edit is checked for the flags it leaves, its
 * undo description or action count, the panels notified and the views exchange file. Later tests
 * cover the reconciliation that updateForNewScreens runs when the setup is replaced. Parameter
 * suites cover the first view after a reimport and the minimal list edits made by setVisibleItems.
 */
#include "io/FileTimes.h"
#include "TestFileTimes.h"
#include "keys/DocumentIds.h"
#include "ModelFixture.h"


using namespace vantor;

namespace
{
class Views : public ModelFixture
{
protected:
    void SetUp() override
    {
        setScreens ({ makeScreen (1, { makeSlice (11, 0, 0), makeSlice (12, 20, 0) }),
                      makeScreen (2, { makeSlice (21, 0, 40) }) });
    }

    // Reads each stored view through View::fromValueTree, so defaults the reader applies to
    // missing properties show in the result. Each view appears as its name plus +a when active and
    // +v when visible, in stored order.
    juce::String describeViews()
    {
        juce::StringArray parts;
        for (const auto& view : data.getOrCreateChild (DocumentIds::views))
        {
            const auto record = View::fromValueTree (view);
            parts.add (record.name + (record.active ? "+a" : "") + (record.visible ? "+v" : ""));
        }
        return parts.joinIntoString (",");
    }

    static juce::String ids (const IdList& list)
    {
        juce::StringArray texts;
        for (auto id : list)
            texts.add (juce::String (id));
        return texts.joinIntoString (",");
    }

    // Positions follow the stored order, so a move or a copy changes which view an index names.
    juce::int64 idAt (int position) { return views.getViewIds()[position]; }

    /** "All" plus views named B and C, added through the model, the last one active. */
    void makeThreeViews()
    {
        // Reading the ids first creates All, so the two added views land at positions 1 and 2.
        views.getViewIds();
        views.addView (false);
        views.addView (false);
        views.renameView (idAt (1), "B");
        views.renameView (idAt (2), "C");
    }
};
} // namespace

// The first read of an empty views node creates All listing every screen and slice. It records no
// undo action, notifies no panel, and creates All only once.
TEST_F (Views, TheFirstReadCreatesAllWithTheWholeSetupOutsideTheHistory)
{
    data.getOrCreateChild (DocumentIds::views);
    startChecking();
    const auto active = views.getActiveView();

    EXPECT_EQ (active.name, "All");
    EXPECT_EQ (ids (active.screens), "1,2");
    EXPECT_EQ (ids (active.slices), "11,12,21");
    EXPECT_TRUE (active.visible);
    EXPECT_EQ (undo().getNumActionsInCurrentTransaction(), 0);
    EXPECT_EQ (panels.take(), "");
    EXPECT_EQ (views.getViewIds().size(), 1);
}

// The new view lists both screens but no slices, and its default name counts the one view already
// present. All loses both flags.
TEST_F (Views, AddViewMakesTheNewViewTheOnlyActiveAndVisibleOne)
{
    views.getViewIds();
    startChecking();

    views.addView (true);

    EXPECT_EQ (describeViews(), "All,New View 2+a+v");
    const auto added = views.getActiveView();
    EXPECT_EQ (ids (added.screens), "1,2");
    EXPECT_TRUE (added.slices.isEmpty()) << "Alt makes a view without slices";
    EXPECT_EQ (undo().getUndoDescription(), "Add View");
    EXPECT_EQ (panels.take(), "a.views b.views");

    undo().undo();
    EXPECT_EQ (describeViews(), "All+a+v");
}

// showView has made All the active, visible view. Copying it with drop index 1 puts the copy at
// position 2, after B; the copy takes the active flag and the source keeps only visible. The copy
// lists the same slices under a new numeric id, while an unknown source id changes nothing and
// notifies nobody.
TEST_F (Views, CopyInsertsAtTheDropIndexAndTakesOverTheActiveFlag)
{
    makeThreeViews();
    views.showView (idAt (0), true);
    startChecking();

    views.copyView (idAt (0), 1);

    EXPECT_EQ (describeViews(), "All+v,B,All+a+v,C");
    const auto copyId = idAt (2);
    EXPECT_NE (copyId, idAt (0));
    EXPECT_TRUE (views.getViewTree (copyId)[DocumentIds::id].isInt64()) << "a copy stores its id as a number";
    EXPECT_EQ (views.getView (copyId).slices, views.getView (idAt (0)).slices);
    EXPECT_EQ (undo().getUndoDescription(), "Copy View");
    EXPECT_EQ (panels.take(), "a.views b.views");

    views.copyView (987654321, 0);
    EXPECT_EQ (panels.take(), "");
}

// Index 5 lies past the end of three views, so All moves to the last place and stays the only
// active and visible view.
TEST_F (Views, MoveMakesTheMovedViewTheOnlyActiveOne)
{
    makeThreeViews();
    views.showView (idAt (0), true);
    startChecking();

    views.moveView (idAt (0), 5);
    EXPECT_EQ (describeViews(), "B,C,All+a+v");
    EXPECT_EQ (undo().getUndoDescription(), "Change View Order");

    views.moveView (idAt (1), 1);
    EXPECT_EQ (panels.take(), "a.views b.views") << "moving onto its own place does nothing";
}

// Removing position 0 is refused without any notice. Removing the active C hands the active flag
// to All but not the visible flag, and one undo brings C back with both.
TEST_F (Views, TheFirstViewStaysAndTakesOverWhenTheActiveViewIsRemoved)
{
    makeThreeViews();
    startChecking();

    views.removeView (idAt (0));
    EXPECT_EQ (describeViews(), "All,B,C+a+v");
    EXPECT_EQ (panels.take(), "");

    views.removeView (idAt (2));
    EXPECT_EQ (describeViews(), "All+a,B");
    EXPECT_EQ (undo().getUndoDescription(), "Remove View");
    EXPECT_EQ (panels.take(), "a.views b.views");

    undo().undo();
    EXPECT_EQ (describeViews(), "All,B,C+a+v");
}

// Renaming is undoable as Rename View yet reaches no panel.
TEST_F (Views, RenameNotifiesNoPanel)
{
    makeThreeViews();
    startChecking();
    views.renameView (idAt (1), "Stage left");
    EXPECT_EQ (views.getView (idAt (1)).name, "Stage left");
    EXPECT_EQ (undo().getUndoDescription(), "Rename View");
    EXPECT_EQ (panels.take(), "");
}

// showView(true) gives one view both flags and clears them on the others, while false drops only
// visible. selectView(true) makes one view the only active one without making it visible. After
// selectView(false), both All and B read as active and visible, yet getActiveView returns All.
TEST_F (Views, ShowAndSelectSetTheFlagsOfAllViews)
{
    makeThreeViews();

    views.showView (idAt (1), true);
    EXPECT_EQ (describeViews(), "All,B+a+v,C");
    views.showView (idAt (1), false);
    EXPECT_EQ (describeViews(), "All,B+a,C");

    views.selectView (idAt (2), true);
    EXPECT_EQ (describeViews(), "All,B,C+a");
    views.selectView (idAt (2), false);
    EXPECT_EQ (describeViews(), "All+a+v,B+a+v,C");
    EXPECT_EQ (views.getActiveView().name, "All");
    EXPECT_EQ (undo().getUndoDescription(), "Select View");
}

// Folding screen 2 twice records it once, and the list keeps fold order, 2 then 1. Unfolding
// removes only screen 2.
TEST_F (Views, FoldingKeepsEachScreenOnce)
{
    makeThreeViews();
    const auto view = idAt (1);

    views.setScreenFolded (view, 2, true);
    views.setScreenFolded (view, 2, true);
    views.setScreenFolded (view, 1, true);
    EXPECT_EQ (ids (views.getView (view).folded), "2,1");
    EXPECT_EQ (undo().getUndoDescription(), "Fold View");

    views.setScreenFolded (view, 2, false);
    EXPECT_EQ (ids (views.getView (view).folded), "1");
}

// Slice 11 is listed but its screen 1 is not, so only 21, whose screen 2 is listed, comes out
// visible.
TEST_F (Views, VisibleSlicesNeedBothTheSliceAndItsScreen)
{
    const auto all = idAt (0);
    views.setVisibleItems (all, { 2 }, { 11, 21 });
    EXPECT_EQ (undo().getUndoDescription(), "Set Screen/Slice Visibility");

    juce::StringArray visible;
    for (const auto& slice : views.getVisibleSlices())
        visible.add (juce::String (slice.uniqueId));
    EXPECT_EQ (visible.joinIntoString (","), "21");
}

// Slices made elsewhere for the screens replace the copies only for that very list while the
// view shows all of it, and for one rebuild.
TEST_F (Views, OfferedSlicesAreTakenOnceForTheirScreensWhenTheViewShowsThemAll)
{
    const auto all = idAt (0);
    const juce::Array<Slice> marker { makeSlice (99, 0, 0) };
    struct Case
    {
        const char* name;
        bool sameList;
        bool hideOne;
        bool taken;
    };
    // Taken means the visible-slice pointer is the offered array itself, holding only marker slice
    // 99. Otherwise a rebuild gives 3 slices, or 2 with slice 12 hidden.
    for (const auto& c : { Case { "every slice shown", true, false, true }, Case { "an equal list", false, false, false },
                           Case { "a slice hidden", true, true, false } })
    {
        // The screens are reset each round so every case starts from the same setup.
        setScreens ({ makeScreen (1, { makeSlice (11, 0, 0), makeSlice (12, 20, 0) }), makeScreen (2, { makeSlice (21, 0, 40) }) });
        views.setVisibleItems (all, { 1, 2 }, c.hideOne ? IdList { 11, 21 } : IdList { 11, 12, 21 });
        const auto list = screens.getSharedScreens();
        const auto offered = std::make_shared<const juce::Array<Slice>> (marker);
        // An equal copy of the screen list, allocated separately, is not taken, so the offer is
        // matched by pointer and not by content.
        views.offerAllSlices (c.sameList ? list : std::make_shared<const juce::Array<Screen>> (*list), offered);

        EXPECT_EQ (views.getSharedVisibleSlices() == offered, c.taken) << c.name;
        EXPECT_EQ (views.getSharedVisibleSlices()->size(), c.taken ? 1 : (c.hideOne ? 2 : 3)) << c.name;
    }

    views.setVisibleItems (all, { 1, 2 }, { 11, 12, 21 });
    EXPECT_EQ (views.getSharedVisibleSlices()->size(), 3) << "an offer serves one rebuild";
}

using Change = SliceVisibilityChange;

// In each change, true hides and false shows. The first call hides the absent 99 and shows the
// present 11, so nothing changes and nothing is recorded. The second call runs 11,12,21, then
// hides 11 and 12 to leave 21, shows 11 to give 21,11, and shows 30 twice to append 30 once,
// although no screen holds it.
TEST_F (Views, SliceVisibilityChangesApplyInOrderAndDoNothingWhenTheListStaysTheSame)
{
    views.getViewIds();
    startChecking();

    views.changeSliceVisibility ({ Change { 99, true }, Change { 11, false } });
    EXPECT_EQ (panels.take(), "");
    EXPECT_EQ (undo().getNumActionsInCurrentTransaction(), 0);

    views.changeSliceVisibility ({ Change { 11, true }, Change { 12, true }, Change { 11, false }, Change { 30, false }, Change { 30, false } });
    EXPECT_EQ (ids (views.getActiveView().slices), "21,11,30");
    EXPECT_EQ (undo().getUndoDescription(), "Set Screen/Slice Visibility");
    EXPECT_EQ (panels.take(), "a.views b.views");
}

TEST_F (Views, ViewsDatIsRewrittenOnlyWhenItsContentChanged)
{
    makeThreeViews();
    readExchangeFile ("views");
    const auto file = exchangeFile ("views");
    // The file's modification time is moved back an hour, so any rewrite shows up as a changed
    // time.
    ASSERT_TRUE (TestFileTimes::setModificationTimeMs (file, FileTimes::getModificationTimeMs (file) - 3600 * 1000));
    const auto untouched = FileTimes::getModificationTimeMs (exchangeFile ("views"));

    views.showView (idAt (1), true);
    views.selectView (idAt (2), true);
    views.setScreenFolded (idAt (1), 2, true);
    readExchangeFile ("views");
    EXPECT_EQ (FileTimes::getModificationTimeMs (exchangeFile ("views")), untouched) << "flags and folds never reach the file";

    // This edit rewrites the file. Each view there holds its visible slice items as direct
    // children: B holds one item, 12, and All holds the three slices.
    views.setVisibleItems (idAt (1), { 1 }, { 12 });
    const auto written = readExchangeFile ("views");
    EXPECT_NE (FileTimes::getModificationTimeMs (exchangeFile ("views")), untouched);
    ASSERT_EQ (written.getNumChildren(), 3);
    EXPECT_EQ (written.getChild (1)[DocumentIds::name].toString(), "B");
    ASSERT_EQ (written.getChild (1).getNumChildren(), 1);
    EXPECT_EQ (written.getChild (1).getChild (0)[DocumentIds::id].toString(), "12");
    EXPECT_EQ (written.getChild (0).getNumChildren(), 3);
}

// A view is found by its id whether the id is stored as the text "-42" or the number 77. An
// unknown id yields an invalid tree and a default View with id 0 and visible set.
TEST_F (Views, IdsStoredAsTextAndAsNumbersAreBothFound)
{
    auto list = data.getOrCreateChild (DocumentIds::views);
    juce::ValueTree textual (DocumentIds::view), numeric ("view");
    textual.setProperty (DocumentIds::id, "-42", nullptr);
    numeric.setProperty (DocumentIds::id, juce::int64 (77), nullptr);
    list.appendChild (textual, nullptr);
    list.appendChild (numeric, nullptr);

    EXPECT_EQ (views.getViewTree (-42), textual);
    EXPECT_EQ (views.getViewTree (77), numeric);
    EXPECT_FALSE (views.getViewTree (5).isValid());
    EXPECT_EQ (views.getView (5).id, 0);
    EXPECT_TRUE (views.getView (5).visible);
    EXPECT_TRUE (views.getView (77).active) << "a view without \"active\" reads as active";
    EXPECT_EQ (views.getActiveView().id, 0) << "but only a stored \"active\" makes it the active view";
}

TEST_F (Views, ReconciliationFollowsTheWorkedExample)
{
    // Before: S1 with a and b, S2 with c; the first view hides b.
    const juce::int64 s1 = 1, s2 = 2, s3 = 3, a = 11, b = 12, c = 21, d = 13, e = 31;
    // After the import, S2 is gone, S1 gains slice d and the new screen S3 holds slice e.
    const juce::Array<Screen> before { makeScreen (s1, { makeSlice (a, 0, 0), makeSlice (b, 20, 0) }),
                                       makeScreen (s2, { makeSlice (c, 0, 40) }) };
    const juce::Array<Screen> after { makeScreen (s1, { makeSlice (a, 0, 0), makeSlice (b, 20, 0), makeSlice (d, 40, 0) }),
                                      makeScreen (s3, { makeSlice (e, 0, 80) }) };
    setScreens (before);
    views.getViewIds();
    views.setVisibleItems (idAt (0), { s1, s2 }, { a, c });
    views.addView (false);
    const auto second = idAt (1);
    views.setVisibleItems (second, { s1, s2 }, { c });
    views.setScreenFolded (second, s2, true);
    startChecking();

    // The first view keeps hiding b, which it hid before, and gains S3, d and e, while c leaves
    // with S2. The second view, which listed only c, keeps c and gains S3 but none of the new
    // slices. Its fold of the vanished S2 is dropped.
    views.updateForNewScreens (before, after);

    const auto first = views.getView (idAt (0));
    EXPECT_EQ (ids (first.screens), "1,3");
    EXPECT_EQ (ids (first.slices), "11,13,31");
    const auto other = views.getView (second);
    EXPECT_EQ (ids (other.screens), "1,3");
    EXPECT_EQ (ids (other.slices), "21");
    EXPECT_TRUE (other.folded.isEmpty());

    EXPECT_EQ (undo().getNumActionsInCurrentTransaction(), 0) << "nothing of the reconciliation is recorded";
    // The last description is still the fold made before startChecking, so the reconciliation left
    // the history untouched.
    EXPECT_EQ (undo().getUndoDescription(), "Fold View");
    EXPECT_EQ (panels.take(), "");
}

TEST_F (Views, ReimportingTheSameSetupChangesNoList)
{
    const auto setup = screens.getScreens();
    views.getViewIds();
    views.addView (false);
    views.setVisibleItems (idAt (1), { 2 }, { 21, 12 });
    views.setScreenFolded (idAt (1), 1, true);
    const auto before = data.getOrCreateChild (DocumentIds::views).createCopy();

    // With the same setup before and after, the views node stays equivalent, including the second
    // view's order 21,12 and its fold of screen 1.
    views.updateForNewScreens (setup, setup);

    EXPECT_TRUE (data.getOrCreateChild (DocumentIds::views).isEquivalentTo (before));
}

namespace
{
struct FirstViewCase
{
    const char* name;
    juce::Array<juce::int64> screens, slices; // what the first view lists before the import
    const char* screensAfter;
    const char* slicesAfter;
};

// The setup is screen 1 with slices 11 and 12 and screen 2 with slice 21, imported again.
const FirstViewCase firstViewCases[] = {
    { "ListingNothingTakesTheSetupWhole", {}, {}, "1,2", "11,12,21" },
    { "ListingOnlyAScreenKeepsTheRestHidden", { 2 }, {}, "2", "" },
    { "ListingOnlyASliceKeepsTheRestHidden", {}, { 12 }, "", "12" },
    { "ListingOnlyVanishedIdsTakesTheSetupWhole", { 7 }, { 71 }, "1,2", "11,12,21" },
};

class FirstViewReconciliation : public Views, public testing::WithParamInterface<FirstViewCase>
{
};
} // namespace

// An empty first view takes the whole setup, and so does one listing only ids that no longer
// exist. Otherwise, setup items it left out stay hidden; for example, listing screen 2 alone keeps
// screen 1 and every slice hidden.
TEST_P (FirstViewReconciliation, HidesOnlyWhatTheFirstViewHidOfTheSetupBefore)
{
    const auto setup = screens.getScreens();
    views.setVisibleItems (idAt (0), GetParam().screens, GetParam().slices);

    views.updateForNewScreens (setup, setup);

    const auto first = views.getView (idAt (0));
    EXPECT_EQ (ids (first.screens), GetParam().screensAfter);
    EXPECT_EQ (ids (first.slices), GetParam().slicesAfter);
}

INSTANTIATE_TEST_SUITE_P (Views, FirstViewReconciliation, testing::ValuesIn (firstViewCases),
                          [] (const testing::TestParamInfo<FirstViewCase>& info) { return info.param.name; });

namespace
{
struct ListEditCase
{
    const char* name;
    juce::Array<juce::int64> before, after;
    int actions; // the undoable actions the edit records
};

// The counts match a minimal set of inserts and removals. ReplaceEverything removes 2 and adds 3,
// making 5. SwapTwo moves one id as a removal plus an insert, making 2. DropEveryCopyOfAnId
// removes both 11s.
const ListEditCase listEditCases[] = {
    { "HideOneOfMany", { 11, 12, 13, 14, 15 }, { 11, 12, 14, 15 }, 1 },
    { "ShowOne", { 11, 12, 14 }, { 11, 12, 14, 13 }, 1 },
    { "ShowARange", { 11 }, { 11, 12, 13, 14 }, 3 },
    { "HideTheFirstAndTheLast", { 11, 12, 13, 14 }, { 12, 13 }, 2 },
    { "InsertInTheMiddle", { 11, 13 }, { 11, 12, 13 }, 1 },
    { "SwapTwo", { 11, 12, 13 }, { 12, 11, 13 }, 2 },
    { "DropEveryCopyOfAnId", { 11, 12, 11, 13 }, { 12, 13 }, 2 },
    { "ReplaceEverything", { 11, 12 }, { 21, 22, 23 }, 5 },
    { "Unchanged", { 11, 12, 13 }, { 11, 12, 13 }, 0 },
};

class VisibleItemsEdit : public Views, public testing::WithParamInterface<ListEditCase>
{
};
} // namespace

TEST_P (VisibleItemsEdit, TouchesOnlyTheItemsThatDifferAndUndoRestoresThem)
{
    const auto view = idAt (0);
    views.setVisibleItems (view, { 1, 2 }, GetParam().before);
    // Clearing the history makes the current transaction hold only the edit under test.
    undo().clearUndoHistory();

    views.setVisibleItems (view, { 1, 2 }, GetParam().after);
    EXPECT_EQ (ids (views.getView (view).slices), ids (GetParam().after));
    // Reading the tree directly confirms that the stored nodes changed, and not only the view the
    // model returns.
    EXPECT_EQ (ids (View::fromValueTree (views.getViewTree (view)).slices), ids (GetParam().after)) << "the tree itself";
    EXPECT_EQ (undo().getNumActionsInCurrentTransaction(), GetParam().actions);

    undo().undo();
    EXPECT_EQ (ids (views.getView (view).slices), ids (GetParam().before));
    EXPECT_EQ (ids (views.getView (view).screens), "1,2");
}

INSTANTIATE_TEST_SUITE_P (Views, VisibleItemsEdit, testing::ValuesIn (listEditCases),
                          [] (const auto& info) { return std::string (info.param.name); });
