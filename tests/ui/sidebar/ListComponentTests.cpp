/*
 * Tests ListComponent together with ListItems, which keeps one row component per id and calls
 * createItem only for ids it does not already hold. The fixture mirrors the sequence list: three
 * 50-px rows and an add button, with the list laying them out and sizing itself. Drag tests call
 * itemDragMove directly with a list-space point and global modifier keys, then read the drawer's
 * child order, where the drop marker appears shown or hidden, and getDropIndex. The marker's state
 * depends on the earlier moves, so several tests repeat a move to reach a state.
 */
#include <gtest/gtest.h>

#include "UiTestHelpers.h"
#include "lookandfeel/Palette.h"
#include "sidebar/ListComponent.h"
#include "sidebar/ListItems.h"
#include "WindowTestSupport.h"

using namespace vantor;

namespace
{
using IdList = juce::Array<juce::int64>;

/** A list as the sequence list builds it: one 50-px row per id, then a 50-px add button, no
    spacing, the drop range from 0 to the add button's slot. */
class ListFixture : public testing::Test
{
protected:
    ListFixture()
    {
        // The height starts at 0 because the list sets its own height to fit its items (200 for
        // three rows and the add button).
        window.add (list, { 0, 0, 200, 0 });
        // With zero spacing every row starts at a multiple of 50, which the expected y values and
        // marker cases rely on.
        list.getDrawer().setSpacing (0);
        addButton.setSize (200, 50);
        rows.createItem = [this] (juce::int64 id)
        {
            // `created` counts factory calls, so sync tests can show that kept ids reuse their
            // rows.
            ++created;
            auto row = std::make_unique<juce::Component> ("Row " + juce::String (id));
            row->setSize (200, 50);
            return row;
        };
        show ({ 1, 2, 3 });
    }

    void show (const IdList& ids)
    {
        // sync returns the rows in id order. The add button is appended after them so it stays
        // last. For { 1, 2, 3 } the drop range is 0 to 4.
        auto items = rows.sync (ids);
        items.add (&addButton);
        list.setItems (items);
        list.setDropRange (0, ids.size() + 1);
    }

    juce::Component& row (juce::int64 id) { return *rows.find (id); }

    /** The children of the drawer as names ("Row 1", "+", "marker" when shown, "(marker)" when
        hidden), in order. */
    juce::String order()
    {
        juce::StringArray names;
        for (auto* child : list.getDrawer().getChildren())
            names.add (child == &marker() ? (child->isVisible() ? "marker" : "(marker)") : child->getName());
        return names.joinIntoString (" ");
    }

    juce::Component& marker() { return list.getDrawer().getDropMarker(); }

    void dragOver (juce::Component& dragged, int y, bool alt = false)
    {
        // The list reads the global currentModifiers during the move, so Alt is set only around
        // the call and then reset, keeping it out of later tests.
        juce::ModifierKeys::currentModifiers = alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys();
        list.itemDragMove ({ {}, &dragged, { 100, y } });
        juce::ModifierKeys::currentModifiers = {};
    }

    test::TestWindow window { 300, 600 };
    ListComponent list;
    juce::Component addButton { "+" };
    ListItems<juce::Component> rows;
    int created = 0;
};

TEST_F (ListFixture, StacksRowsAndFitsItsHeight)
{
    // At rest the hidden marker sits after the add button. The height is 3 x 50 for the rows plus
    // 50 for the add button.
    EXPECT_EQ (order(), "Row 1 Row 2 Row 3 + (marker)");
    EXPECT_EQ (list.getHeight(), 200);
    EXPECT_EQ (row (3).getBounds(), juce::Rectangle<int> (0, 100, 200, 50));
    EXPECT_EQ (addButton.getY(), 150);
}

TEST_F (ListFixture, UpperHalfOfTheFirstRowShowsFromTheSecondMoveOn)
{
    // The first move over the top half of row 1 puts the marker at the top but keeps it hidden, so
    // there is no drop index yet.
    dragOver (row (3), 10);
    EXPECT_EQ (order(), "(marker) Row 1 Row 2 Row 3 +");
    EXPECT_EQ (list.getDropIndex (&row (3)), -1);

    dragOver (row (3), 10);
    EXPECT_EQ (order(), "marker Row 1 Row 2 Row 3 +");
    EXPECT_EQ (list.getDropIndex (&row (3)), 0);
    // The shown marker pushes row 1 from 0 down to 35.
    EXPECT_EQ (row (1).getY(), 35) << "the shown marker takes its room";
}

struct MarkerCase
{
    // Each case is one move of row 3 over a fresh list: the pointer's y, whether Alt is held, the
    // expected child order and the expected drop index.
    const char* name;
    int y;
    bool alt;
    const char* order;
    int dropIndex;

    // gtest prints a case by its name, so failures and test names identify the case.
    friend void PrintTo (const MarkerCase& c, std::ostream* os) { *os << c.name; }
};

// Row 3 dragged once from a fresh list; row middles lie at 25, 75, 125, the add button's at 175.
const MarkerCase markerCases[] {
    { "BetweenFirstAndSecond",  40,  false, "Row 1 marker Row 2 Row 3 +",   1 },
    { "OwnSlotStaysHidden",     100, false, "Row 1 Row 2 (marker) Row 3 +", -1 },
    { "JustBelowItselfShowsOnce", 130, false, "Row 1 Row 2 Row 3 marker +", 2 },
    { "AltOffersTheTopAtOnce",  10,  true,  "marker Row 1 Row 2 Row 3 +",   0 },
    { "AltOffersItsOwnSlot",    100, true,  "Row 1 Row 2 marker Row 3 +",   2 },
};

// Combines the list fixture with a MarkerCase parameter, so each case starts from a fresh
// three-row list.
class MarkerFromFreshList : public ListFixture, public testing::WithParamInterface<MarkerCase> {};

TEST_P (MarkerFromFreshList, StandsWhereTheDragPoints)
{
    const auto& c = GetParam();
    dragOver (row (3), c.y, c.alt);
    EXPECT_EQ (order(), c.order);
    EXPECT_EQ (list.getDropIndex (&row (3)), c.dropIndex);
}

INSTANTIATE_TEST_SUITE_P (List, MarkerFromFreshList, testing::ValuesIn (markerCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ListFixture, JustBelowItselfHidesFromTheNextMoveOn)
{
    // The first move at 130 shows the marker just below row 3 (index 2); the repeated move hides
    // it again.
    dragOver (row (3), 130);
    dragOver (row (3), 130);
    EXPECT_EQ (list.getDropIndex (&row (3)), -1);
}

TEST_F (ListFixture, BelowTheAddButtonDropsAtTheEnd)
{
    // 230 lies below the add button's slot (150 to 200), so the marker moves after "+" and the
    // drop index is 3, past the three rows.
    dragOver (row (1), 230);
    EXPECT_EQ (order(), "Row 1 Row 2 Row 3 + marker");
    EXPECT_EQ (list.getDropIndex (&row (1)), 3);
}

TEST_F (ListFixture, LeavingHidesTheMarkerAndNewItemsHideItToo)
{
    dragOver (row (3), 40);
    // Leaving the list hides the marker, clears the drop index and leaves the height at 200.
    list.itemDragExit ({ {}, &row (3), { 100, 40 } });
    EXPECT_EQ (list.getDropIndex (&row (3)), -1);
    EXPECT_EQ (list.getHeight(), 200);

    dragOver (row (3), 40);
    // Setting new items while the marker is shown puts it back hidden after the add button.
    show ({ 1, 2, 3 });
    EXPECT_EQ (order(), "Row 1 Row 2 Row 3 + (marker)");
}

TEST_F (ListFixture, DividerMarkerFollowsTheShownStateInItsToggle)
{
    auto divider = std::make_unique<juce::TextButton> ("divider");
    divider->setSize (200, 10);
    auto* dividerPointer = divider.get();
    // The divider replaces the default marker; the list switches its toggle state instead of
    // showing and hiding it.
    list.setInsertComponent (std::move (divider));
    show ({ 1, 2, 3 });

    dragOver (row (3), 40);
    EXPECT_TRUE (dividerPointer->getToggleState());
    // Row 2 moves from 50 to 60 because the shown 10-px divider sits between rows 1 and 2.
    EXPECT_EQ (row (2).getY(), 60);
    list.itemDragExit ({ {}, &row (3), { 100, 40 } });
    EXPECT_FALSE (dividerPointer->getToggleState());
}

TEST_F (ListFixture, SyncKeepsRowsAndOnlyNewIdsCreateThem)
{
    auto* second = &row (2);
    // Id 1 is dropped, 2 and 3 are reordered and 4 is new. Row 2 keeps its component, and only id
    // 4 calls the factory, bringing `created` from 3 to 4.
    show ({ 3, 2, 4 });

    EXPECT_EQ (order(), "Row 3 Row 2 Row 4 + (marker)");
    EXPECT_EQ (&row (2), second);
    EXPECT_EQ (rows.find (1), nullptr);
    EXPECT_EQ (created, 4);
    // sync gives each row its id as component ID, and idOf reads it back.
    EXPECT_EQ (row (4).getComponentID(), "4");
    EXPECT_EQ (ListItems<juce::Component>::idOf (row (4)), 4);
}

TEST_F (ListFixture, EmptyIdListLeavesTheFixedComponentsAlone)
{
    // With spacing 5 and no rows, the add button is framed by spacing on both sides: 5 + 50 + 5 =
    // 60.
    list.getDrawer().setSpacing (5);
    show ({});

    EXPECT_EQ (order(), "+ (marker)");
    EXPECT_EQ (rows.size(), 0);
    EXPECT_EQ (list.getHeight(), 5 + 50 + 5);
}

TEST_F (ListFixture, AnIdListedTwiceGetsTwoRows)
{
    // Each occurrence of a duplicate id gets its own row, and shrinking to one occurrence leaves
    // one row.
    show ({ 7, 7, 1 });
    EXPECT_EQ (order(), "Row 7 Row 7 Row 1 + (marker)");
    show ({ 7 });
    EXPECT_EQ (order(), "Row 7 + (marker)");
}

TEST_F (ListFixture, MaximumHeightCapsTheListAndScrollingSurvivesChanges)
{
    show ({ 1, 2, 3, 4, 5, 6, 7, 8 });
    // Eight rows plus the add button give 9 x 50 = 450.
    EXPECT_EQ (list.getHeight(), 450);

    list.setMaxHeight (200);
    EXPECT_EQ (list.getHeight(), 200);
    list.getViewport().setViewPosition (0, 120);

    // The list stays at its cap and keeps the scroll position when items change.
    show ({ 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    EXPECT_EQ (list.getHeight(), 200);
    EXPECT_EQ (list.getViewport().getViewPositionY(), 120);
    // Once the content scrolls, the drawer's fixed width drops below 200 to leave room for the
    // scroll bar.
    EXPECT_LT (list.getDrawer().getFixedWidth(), 200) << "rows make room for the scroll bar";

    list.setMaxHeight (0);
    // A maximum of 0 removes the cap, so the height grows to nine rows plus the add button, 500.
    EXPECT_EQ (list.getHeight(), 500);
}

TEST_F (ListFixture, RowsThatChangeTheirHeightMoveTheOthers)
{
    // Resizing a row relays out the list: row 2 moves to 80 and the height becomes 80 + 50 + 50 +
    // 50 = 230.
    row (1).setSize (200, 80);
    EXPECT_EQ (row (2).getY(), 80);
    EXPECT_EQ (list.getHeight(), 230);
}

TEST_F (ListFixture, DragNearTheBottomScrollsTheList)
{
    show ({ 1, 2, 3, 4, 5, 6, 7, 8 });
    list.setMaxHeight (200);
    // y 195 is near the bottom of the 200-px capped list, so the move scrolls the viewport down.
    dragOver (row (1), 195);
    EXPECT_GT (list.getViewport().getViewPositionY(), 0);
}

TEST_F (ListFixture, BackgroundIsTheWindowColourUnlessSet)
{
    EXPECT_EQ (list.findColour (ListComponent::backgroundColourId), Palette::windowBackgroundColour);
}
} // namespace
