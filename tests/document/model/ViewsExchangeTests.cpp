/*
 * Checks ViewsExchange and ViewRevisions on plain ValueTrees built here, a screens node and a
 * views node of three views, without the model. serialise must give the same bytes as writing
 * createTree of the same trees, after each of a running series of edits, on a repeat, and into
 * reused storage. offerSetupIds may stand in for reading the screens only under narrow conditions.
 * ViewRevisions gives each view a revision that moves with that view's edits, undos included, and
 * read returns one View per revision.
 */
#include "keys/DocumentIds.h"
#include "model/ViewsExchange.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace vantor;

namespace
{
// Screen ids are stored as numbers and slice ids as text, so both forms reach the code under test.
juce::ValueTree makeScreen (juce::int64 id, std::initializer_list<juce::int64> sliceIds)
{
    juce::ValueTree screen ("screen", { { "uniqueId", id } });
    for (const auto sliceId : sliceIds)
        screen.appendChild (juce::ValueTree ("slice", { { "uniqueId", juce::String (sliceId) } }), nullptr);
    return screen;
}

// Each item stores its id as text under "id".
juce::ValueTree idList (const juce::Identifier& type, std::initializer_list<juce::int64> ids)
{
    juce::ValueTree list (type);
    for (const auto id : ids)
        list.appendChild (juce::ValueTree ("item", { { "id", juce::String (id) } }), nullptr);
    return list;
}

// The id is a var, so a caller can store it as text or as a number; folded always starts empty.
juce::ValueTree makeView (const juce::var& id, const juce::String& name, std::initializer_list<juce::int64> screens,
                          std::initializer_list<juce::int64> slices)
{
    juce::ValueTree view ("view", { { "id", id }, { "name", name }, { "active", true } });
    view.appendChild (idList ("screens", screens), nullptr);
    view.appendChild (idList ("slices", slices), nullptr);
    view.appendChild (idList ("folded", {}), nullptr);
    return view;
}

// Expected bytes come from the tree's own writeToStream.
juce::MemoryBlock bytesOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    return stream.getMemoryBlock();
}

// All stores its id as the text "-77". Some lists screen 20 only, with slices 1, 5 and 4 in that
// order, and slice 1 belongs to screen 10. None lists nothing.
struct Document
{
    Document()
    {
        screens.appendChild (makeScreen (10, { 1, 2, 3 }), nullptr);
        screens.appendChild (makeScreen (20, { 4, 5 }), nullptr);
        views.appendChild (makeView (juce::String ("-77"), "All", { 10, 20 }, { 1, 2, 3, 4, 5 }), nullptr);
        views.appendChild (makeView (juce::int64 (88), "Some", { 20 }, { 1, 5, 4 }), nullptr);
        views.appendChild (makeView (juce::int64 (99), "None", {}, {}), nullptr);
    }

    juce::ValueTree screens { DocumentIds::screens };
    juce::ValueTree views { DocumentIds::views };
    // Only edits that pass &undo can be undone, so "undone" and "redone" depend on the slice
    // removal just before them.
    juce::UndoManager undo;
};

struct Edit
{
    const char* name;
    std::function<void (Document&)> apply;
};

// The list is taken by value, but a ValueTree copy refers to the same node, so the removal lands
// in the document.
void removeItem (juce::ValueTree list, int index, juce::UndoManager* undo)
{
    list.removeChild (index, undo);
}
} // namespace

TEST (ViewsExchange, SerialisedPartsAreTheWholeTreesBytesAfterEveryKindOfChange)
{
    // Edits run in order on one document, each building on the last, and touch both the views and
    // the screens trees. They include an undo and a redo, a node that is not a view, and the whole
    // views node replaced by a copy and then edited.
    const Edit edits[] = {
        { "nothing", [] (Document&) {} },
        { "a slice hidden", [] (Document& d) { removeItem (d.views.getChild (0).getChildWithName (DocumentIds::slices), 1, &d.undo); } },
        { "undone", [] (Document& d) { d.undo.undo(); } },
        { "redone", [] (Document& d) { d.undo.redo(); } },
        { "a slice shown", [] (Document& d) { d.views.getChild (2).getChildWithName (DocumentIds::slices).appendChild (idList ("x", { 4 }).getChild (0).createCopy(), nullptr); } },
        { "its screen shown", [] (Document& d) { d.views.getChild (2).getChildWithName (DocumentIds::screens).appendChild (juce::ValueTree ("item", { { "id", "20" } }), nullptr); } },
        { "an item's id changed", [] (Document& d) { d.views.getChild (1).getChildWithName (DocumentIds::slices).getChild (0).setProperty ("id", "2", nullptr); } },
        { "renamed", [] (Document& d) { d.views.getChild (1).setProperty (DocumentIds::name, "Renamed", nullptr); } },
        { "an id stored as a number", [] (Document& d) { d.views.getChild (0).setProperty (DocumentIds::id, juce::int64 (-77), nullptr); } },
        { "the name removed", [] (Document& d) { d.views.getChild (2).removeProperty (DocumentIds::name, nullptr); } },
        { "a property the exchange leaves out", [] (Document& d) { d.views.getChild (1).setProperty ("visible", true, nullptr); } },
        { "a view added", [] (Document& d) { d.views.appendChild (makeView (juce::int64 (5), "New", { 10 }, { 3, 2 }), nullptr); } },
        { "views reordered", [] (Document& d) { d.views.moveChild (3, 0, nullptr); } },
        { "a view removed", [] (Document& d) { d.views.removeChild (1, nullptr); } },
        { "a node that is no view", [] (Document& d) { d.views.addChild (juce::ValueTree ("other"), 1, nullptr); } },
        { "a view put back", [] (Document& d) { d.views.addChild (makeView (juce::int64 (88), "Some", { 20 }, { 5 }), 2, nullptr); } },
        { "a slice left the setup", [] (Document& d) { d.screens.getChild (1).removeChild (0, nullptr); } },
        { "a screen added", [] (Document& d) { d.screens.appendChild (makeScreen (30, { 6 }), nullptr); } },
        { "a slice's id changed", [] (Document& d) { d.screens.getChild (0).getChild (0).setProperty ("uniqueId", 6, nullptr); } },
        { "screens reordered", [] (Document& d) { d.screens.moveChild (0, 2, nullptr); } },
        { "ids of every sign and length", [] (Document& d)
          {
              // The int64 extremes, -1, 0 and a thirteen-digit id are added both to a new screen
              // and to All's lists.
              const juce::int64 ids[] = { -1, std::numeric_limits<juce::int64>::min(), std::numeric_limits<juce::int64>::max(), 0, 1234567890123 };
              auto screen = makeScreen (40, {});
              auto view = d.views.getChild (0);
              view.getChildWithName (DocumentIds::screens).appendChild (juce::ValueTree ("item", { { "id", "40" } }), nullptr);
              for (const auto id : ids)
              {
                  screen.appendChild (juce::ValueTree ("slice", { { "uniqueId", id } }), nullptr);
                  view.getChildWithName (DocumentIds::slices).appendChild (juce::ValueTree ("item", { { "id", juce::String (id) } }), nullptr);
              }
              d.screens.appendChild (screen, nullptr);
          } },
        { "another views node", [] (Document& d) { d.views = d.views.createCopy(); } },
        { "edited after that", [] (Document& d) { d.views.getChild (0).setProperty (DocumentIds::name, "Later", nullptr); } },
        { "every view removed", [] (Document& d) { d.views.removeAllChildren (nullptr); } },
    };

    Document document;
    // One ViewRevisions and one ViewsExchange live across all edits, so state left by each earlier
    // serialise is exercised.
    ViewRevisions revisions;
    ViewsExchange exchange;
    for (const auto& edit : edits)
    {
        edit.apply (document);
        const auto expected = bytesOf (ViewsExchange::createTree (document.views, document.screens));
        EXPECT_EQ (exchange.serialise (document.views, document.screens, revisions), expected) << edit.name;
        EXPECT_EQ (exchange.serialise (document.views, document.screens, revisions), expected) << edit.name << ", again";

        // Into the storage of an earlier write, whatever it still holds.
        juce::MemoryBlock used (expected.getSize() / 2 + 1);
        // The reused block is about half the expected size and full of filler bytes, yet the
        // result must equal the expected bytes exactly.
        used.fillWith (0xAB);
        EXPECT_EQ (exchange.serialise (document.views, document.screens, revisions, std::move (used)), expected)
            << edit.name << ", into used storage";
    }
}

// Revisions differ between views, and asking again returns the same value. An edit moves only the
// edited view's revision. Undoing it gives yet another revision, not the old one, and removing and
// re-adding a view also gives a fresh one.
TEST (ViewRevisions, ChangeWithTheirViewOnlyAndAreNeverHandedOutTwice)
{
    Document document;
    ViewRevisions revisions;
    const auto first = document.views.getChild (0);
    const auto second = document.views.getChild (1);
    const auto firstBefore = revisions.revisionOf (document.views, first);
    const auto secondBefore = revisions.revisionOf (document.views, second);
    EXPECT_NE (firstBefore, secondBefore);
    EXPECT_EQ (revisions.revisionOf (document.views, first), firstBefore) << "asking changes nothing";

    removeItem (first.getChildWithName (DocumentIds::folded), 0, nullptr); // nothing to remove
    first.getChildWithName (DocumentIds::slices).getChild (2).setProperty ("id", "9", &document.undo);
    const auto firstAfter = revisions.revisionOf (document.views, first);
    EXPECT_NE (firstAfter, firstBefore);
    EXPECT_EQ (revisions.revisionOf (document.views, second), secondBefore);

    document.undo.undo();
    EXPECT_NE (revisions.revisionOf (document.views, first), firstAfter) << "an undo is a change too";

    document.views.removeChild (second, nullptr);
    document.views.appendChild (second, nullptr);
    EXPECT_NE (revisions.revisionOf (document.views, second), secondBefore) << "a view put back counts anew";
}

// read returns the same object while the view is unchanged and follows an edit. It returns what
// remember was given for the current revision until an undo changes the view. A copied views node
// is read on its own.
TEST (ViewRevisions, KeepWhatTheyReadOrWereToldUntilTheViewChanges)
{
    Document document;
    ViewRevisions revisions;
    const auto view = document.views.getChild (1);
    const auto slicesOf = [&] { return revisions.read (document.views, view)->slices; };
    EXPECT_EQ (slicesOf(), juce::Array<juce::int64> ({ 1, 5, 4 }));
    EXPECT_EQ (revisions.read (document.views, view), revisions.read (document.views, view)) << "read once";

    view.getChildWithName (DocumentIds::slices).getChild (0).setProperty ("id", "2", &document.undo);
    EXPECT_EQ (slicesOf(), juce::Array<juce::int64> ({ 2, 5, 4 })) << "an edit";

    auto told = View::fromValueTree (view);
    told.name = "told";
    revisions.remember (document.views, view, told);
    EXPECT_EQ (revisions.read (document.views, view)->name, "told") << "what it was told";

    document.undo.undo();
    EXPECT_EQ (slicesOf(), juce::Array<juce::int64> ({ 1, 5, 4 })) << "an undo";
    EXPECT_EQ (revisions.read (document.views, view)->name, "Some");

    const auto copy = document.views.createCopy();
    EXPECT_EQ (revisions.read (copy, copy.getChild (1))->slices, juce::Array<juce::int64> ({ 1, 5, 4 })) << "another views node";
}

// Ids read elsewhere stand in for reading the screens only for the very trees just put in, and
// only while nothing in them changed.
TEST (ViewsExchange, OfferedSetupIdsServeOnlyTheTreesTheyWereReadFromUnchanged)
{
    // taken is true when serialise differs from createTree's bytes, which only the planted id 99
    // can cause.
    struct Case
    {
        const char* name;
        bool sameTrees;
        std::function<void (Document&)> afterOffer;
        bool taken;
    };
    const Case cases[] = {
        { "the trees put in", true, {}, true },
        { "copies of them", false, {}, false },
        { "a slice added since", true, [] (Document& d) { d.screens.getChild (0).appendChild (juce::ValueTree ("slice", { { "uniqueId", 6 } }), nullptr); }, false },
        { "a slice's id changed since", true, [] (Document& d) { d.screens.getChild (0).getChild (0).setProperty ("uniqueId", 7, nullptr); }, false },
    };

    for (const auto& c : cases)
    {
        Document document;
        ViewRevisions revisions;
        ViewsExchange exchange;
        // The first serialise runs before the setup is replaced, so the offer follows an earlier
        // write.
        exchange.serialise (document.views, document.screens, revisions);

        // A new setup in place of the old one, as an import puts it in.
        document.screens.removeAllChildren (nullptr);
        juce::Array<juce::ValueTree> putIn { makeScreen (10, { 1, 2, 3 }), makeScreen (20, { 4, 5 }) };
        for (const auto& screen : putIn)
            document.screens.appendChild (screen, nullptr);

        juce::Array<juce::ValueTree> offeredTrees;
        for (const auto& screen : putIn)
            offeredTrees.add (c.sameTrees ? screen : screen.createCopy());
        // Ids that are not the screens': taken, they show in the bytes.
        auto offered = ViewsExchange::readSetupIds (offeredTrees);
        offered.getReference (0).slices.set (0, 99);
        exchange.offerSetupIds (offeredTrees, offered);
        if (c.afterOffer)
            c.afterOffer (document);

        const auto fromDocument = bytesOf (ViewsExchange::createTree (document.views, document.screens));
        // Offered ids are used only for the exact trees passed in and only while those trees are
        // unchanged; copies or a later edit to a slice make serialise read the screens again.
        EXPECT_EQ (exchange.serialise (document.views, document.screens, revisions) != fromDocument, c.taken) << c.name;
    }
}
