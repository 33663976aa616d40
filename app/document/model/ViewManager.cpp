/*
 * Maintains the document's "views" list, where each view tree has an id, name, active and visible
 * flags, and "screens", "slices" and "folded" id lists. User edits hold a DocumentEdit from
 * viewEdit. Their list writes go through writeIds, which changes only the differing items, so the
 * undo history records small steps. Views are read through DataManager's view revisions.
 * getSharedVisibleSlices caches the active view's visible slices against the screens array and the
 * id lists. updateForNewScreens reconciles every view with a replaced setup without recording
 * undo.
 */
#include "model/ViewManager.h"

#include "model/DataManager.h"
#include "model/IdLookup.h"
#include "keys/DocumentIds.h"
#include "model/ScreenManager.h"
#include "model/ViewsExchange.h"
#include "store/Uid.h"

#include <unordered_map>
#include <utility>

namespace vantor
{
namespace
{
// A view without an id reads as 0.
juce::int64 idOf (const juce::ValueTree& view)
{
    return static_cast<juce::int64> (view.getProperty (DocumentIds::id, 0));
}

/** Ids in order, each kept only while it is in `keep`. */
juce::Array<juce::int64> keepOnly (const juce::Array<juce::int64>& ids, const IdLookup& keep)
{
    juce::Array<juce::int64> kept;
    for (auto id : ids)
        if (keep.contains (id))
            kept.add (id);
    return kept;
}

/** Every slice of every shown screen that the view shows, in setup order. */
std::shared_ptr<const juce::Array<Slice>> collectVisibleSlices (const juce::Array<Screen>& screens, const IdLookup& shownScreens,
                                                                const IdLookup& shownSlices)
{
    // Shared, so the cache and its callers hold one array instead of copies.
    auto visible = std::make_shared<juce::Array<Slice>>();
    for (const auto& screen : screens)
        if (shownScreens.contains (screen.uniqueId))
        {
            visible->ensureStorageAllocated (visible->size() + screen.slices.size());
            for (const auto& slice : screen.slices)
                if (shownSlices.contains (slice.uniqueId))
                    visible->add (slice);
        }
    return visible;
}

/** Whether collectVisibleSlices would give every slice of the screens. */
bool showsEverySlice (const juce::Array<Screen>& screens, const IdLookup& shownScreens, const IdLookup& shownSlices)
{
    for (const auto& screen : screens)
    {
        // Screens without slices decide nothing, so a hidden empty screen still leaves this true.
        if (screen.slices.isEmpty())
            continue;
        if (! shownScreens.contains (screen.uniqueId))
            return false;
        for (const auto& slice : screen.slices)
            if (! shownSlices.contains (slice.uniqueId))
                return false;
    }
    return true;
}

/** Whether the lists name any screen or slice of the screens. */
bool listsAnyOf (const juce::Array<Screen>& screens, const IdLookup& listedScreens, const IdLookup& listedSlices)
{
    for (const auto& screen : screens)
    {
        if (listedScreens.contains (screen.uniqueId))
            return true;
        for (const auto& slice : screen.slices)
            if (listedSlices.contains (slice.uniqueId))
                return true;
    }
    return false;
}

/** Applies show and hide requests to a list in order: a shown id is appended unless the list
    holds it, a hidden id loses every occurrence. Linear in the list and the requests. */
juce::Array<juce::int64> applyVisibilityChanges (const juce::Array<juce::int64>& slices,
                                                 const juce::Array<SliceVisibilityChange>& changes)
{
    // Removed ids are only marked, so the stored positions stay valid while requests are applied.
    struct Entry
    {
        juce::int64 id;
        bool kept;
    };
    std::vector<Entry> entries;
    // Every position of an id, so a hide clears each duplicate from the input.
    std::unordered_map<juce::int64, std::vector<size_t>> positions;

    auto append = [&] (juce::int64 id)
    {
        positions[id].push_back (entries.size());
        entries.push_back ({ id, true });
    };

    for (auto id : slices)
        append (id);

    for (const auto& change : changes)
    {
        auto found = positions.find (change.sliceId);
        // Present means a kept occurrence remains: with [5, 7], hiding 5 and then showing 5 gives
        // [7, 5].
        const bool present = found != positions.end() && ! found->second.empty();
        if (change.hide && present)
        {
            for (auto position : found->second)
                entries[position].kept = false;
            found->second.clear();
        }
        else if (! change.hide && ! present)
        {
            append (change.sliceId);
        }
    }

    juce::Array<juce::int64> result;
    for (const auto& entry : entries)
        if (entry.kept)
            result.add (entry.id);
    return result;
}
} // namespace

ViewManager::ViewManager (DataManager* data, ScreenManager* screens, const PanelList* registeredPanels)
    : dataManager (data), screenManager (screens), panels (registeredPanels)
{
}

juce::UndoManager* ViewManager::getUndoManager()
{
    return &dataManager->getUndoManager();
}

juce::ValueTree ViewManager::getViews()
{
    return dataManager->getOrCreateChild (DocumentIds::views);
}

juce::ValueTree ViewManager::getViewsCreatingAll()
{
    auto views = getViews();
    // An empty list gets an "All" view holding every screen and slice, added without an undo
    // record.
    if (views.getNumChildren() == 0)
        views.appendChild (createView ("All", false), nullptr);
    return views;
}

int ViewManager::findView (juce::int64 id)
{
    auto views = getViews();
    // Linear scan; the first view with the id wins, and -1 means none.
    for (int i = 0; i < views.getNumChildren(); ++i)
        if (idOf (views.getChild (i)) == id)
            return i;
    return -1;
}

//==============================================================================
void ViewManager::writeIds (juce::ValueTree list, const IdList& ids, juce::UndoManager* undo)
{
    // The ids currently in the list serve as the "before" order.
    writeIds (list, readIds (list), ids, undo);
}

void ViewManager::writeIds (juce::ValueTree list, const IdList& before, const IdList& ids, juce::UndoManager* undo,
                            SliceItems* items)
{
    // Only the items that differ are touched, each as its own action of the open transaction:
    // an eye click on one slice of thousands records (and undoes) that one item. The equal
    // ends of both lists are left as they are without looking them up.
    int common = 0;
    // Trims the equal prefix and suffix. With before [1, 2, 3, 4] and ids [1, 3, 4], common is 1
    // and both ends shrink past 4 and 3, leaving before [2] against nothing, so one removal at
    // position 1 results.
    while (common < before.size() && common < ids.size() && before.getUnchecked (common) == ids.getUnchecked (common))
        ++common;
    int beforeEnd = before.size(), idsEnd = ids.size();
    while (beforeEnd > common && idsEnd > common && before.getUnchecked (beforeEnd - 1) == ids.getUnchecked (idsEnd - 1))
    {
        --beforeEnd;
        --idsEnd;
    }

    std::unordered_map<juce::int64, int> ahead; // how often each id occurs in before[from..beforeEnd)
    for (int i = common; i < beforeEnd; ++i)
        ++ahead[before.getUnchecked (i)];
    // Looked up without adding an entry: a new setup's ids would otherwise each make one.
    const auto isAhead = [&ahead] (juce::int64 id)
    {
        const auto found = ahead.find (id);
        return found != ahead.end() && found->second > 0;
    };

    // position is the child index in the list: kept and inserted items advance it, removed ones do
    // not. It is only right when `before` matches the list's children in order.
    int from = common, to = common, position = common;
    while (from < beforeEnd || to < idsEnd)
    {
        const bool wanted = to < idsEnd;
        if (from < beforeEnd && wanted && before.getUnchecked (from) == ids.getUnchecked (to))
        {
            --ahead[before.getUnchecked (from++)];
            ++to;
            ++position;
        }
        else if (wanted && ! isAhead (ids.getUnchecked (to)))
        {
            const auto id = ids.getUnchecked (to++);
            // With `items` given, a prepared child for the id is taken from it instead of a new
            // one being made.
            list.addChild (items != nullptr ? items->take (id) : SliceItems::make (id), position++, undo);
        }
        else
        {
            // In the way of the wanted order, or not wanted at all.
            --ahead[before.getUnchecked (from++)];
            list.removeChild (position, undo);
        }
    }
}

void ViewManager::writeIds (juce::ValueTree list, const IdList& ids)
{
    writeIds (list, ids, getUndoManager());
}

juce::ValueTree ViewManager::createView (const juce::String& name, bool withoutSlices)
{
    juce::ValueTree view (DocumentIds::view);
    view.setProperty (DocumentIds::id, juce::String (createUid()), nullptr);
    view.setProperty (DocumentIds::name, name, nullptr);
    view.setProperty (DocumentIds::active, true, nullptr);
    view.setProperty (DocumentIds::visible, true, nullptr);
    view.appendChild (juce::ValueTree (DocumentIds::screens), nullptr);
    view.appendChild (juce::ValueTree (DocumentIds::slices), nullptr);
    view.appendChild (juce::ValueTree (DocumentIds::folded), nullptr);

    IdList screenIds, sliceIds;
    // Ids come in setup order from the current shared screens.
    for (const auto& screen : *screenManager->getSharedScreens())
    {
        screenIds.add (screen.uniqueId);
        for (const auto& slice : screen.slices)
            sliceIds.add (slice.uniqueId);
    }

    // The view is not part of the document yet: its lists need no undo record.
    writeIds (view.getChildWithName (DocumentIds::screens), screenIds, nullptr);
    // With withoutSlices the view lists every screen but no slice, so it shows nothing until
    // slices are added.
    if (! withoutSlices)
        writeIds (view.getChildWithName (DocumentIds::slices), sliceIds, nullptr);
    return view;
}

juce::ValueTree ViewManager::getViewTree (juce::int64 id)
{
    // An unknown id gives index -1, and getChild then yields an invalid tree.
    return getViews().getChild (findView (id));
}

View ViewManager::getView (juce::int64 id)
{
    auto view = getViewTree (id);
    return view.isValid() ? readView (view) : View::none();
}

View ViewManager::readView (const juce::ValueTree& view)
{
    return *dataManager->getViewRevisions().read (getViews(), view);
}

View ViewManager::getActiveView()
{
    // The first view whose active property is set and true; a view lacking the property is skipped
    // here, although fromValueTree would read it as active. getViewsCreatingAll makes sure a view
    // exists.
    for (const auto& view : getViewsCreatingAll())
        if (view.hasProperty (DocumentIds::active) && static_cast<bool> (view[DocumentIds::active]))
            return readView (view);
    return View::none();
}

ViewManager::IdList ViewManager::getViewIds()
{
    IdList ids;
    for (const auto& view : getViewsCreatingAll())
        ids.add (idOf (view));
    return ids;
}

juce::Array<Slice> ViewManager::getVisibleSlices()
{
    return *getSharedVisibleSlices();
}

std::shared_ptr<const juce::Array<Slice>> ViewManager::getSharedVisibleSlices()
{
    const auto view = getActiveView();
    auto screens = screenManager->getSharedScreens();
    // A cache hit needs the very same screens array (pointer equality) and equal id lists.
    if (visibleSlices.slices != nullptr && visibleSlices.screens == screens && visibleSlices.viewScreens == view.screens
        && visibleSlices.viewSlices == view.slices)
        return visibleSlices.slices;

    const IdLookup shownScreens (view.screens);
    const IdLookup shownSlices (view.slices);

    // An offer serves this one rebuild, and only for the screens it was made from.
    auto offer = std::exchange (allSlicesOffer, {});
    std::shared_ptr<const juce::Array<Slice>> visible;
    // The offered array stands in for a collected one only when it came from these screens and the
    // view shows every slice they hold.
    if (offer.slices != nullptr && offer.screens == screens && showsEverySlice (*screens, shownScreens, shownSlices))
        visible = std::exchange (offer.slices, nullptr);
    else
        visible = collectVisibleSlices (*screens, shownScreens, shownSlices);

    // A setup's worth of slices that nothing else may still hold: freed off the message thread.
    auto& release = dataManager->getBackgroundRelease();
    release.release (std::move (offer.screens));
    release.release (std::move (offer.slices));
    // The cache keeps the screens pointer and both lists it was built for, to check the next call
    // against.
    auto previous = std::exchange (visibleSlices, { std::move (screens), view.screens, view.slices, visible });
    release.release (std::move (previous.screens));
    release.release (std::move (previous.slices));
    return visible;
}

void ViewManager::offerAllSlices (std::shared_ptr<const juce::Array<Screen>> screens,
                                  std::shared_ptr<const juce::Array<Slice>> allSlices)
{
    // An offer not yet used is replaced, and its arrays go to the background release.
    dataManager->getBackgroundRelease().release (std::exchange (allSlicesOffer.screens, std::move (screens)));
    dataManager->getBackgroundRelease().release (std::exchange (allSlicesOffer.slices, std::move (allSlices)));
}

//==============================================================================
void ViewManager::addView (bool withoutSlices)
{
    const auto edit = viewEdit ("Add View");
    auto* undo = getUndoManager();

    auto views = getViews();
    const int count = views.getNumChildren();
    // Every existing view becomes inactive and hidden; the new one comes from createView, active
    // and visible. The name counts the views before the add, so 3 views give "New View 4".
    for (auto view : views)
    {
        view.setProperty (DocumentIds::active, false, undo);
        view.setProperty (DocumentIds::visible, false, undo);
    }
    views.appendChild (createView ("New View " + juce::String (count + 1), withoutSlices), undo);
}

void ViewManager::copyView (juce::int64 id, int index)
{
    const int source = findView (id);
    if (source < 0)
        return;

    const auto edit = viewEdit ("Copy View");
    auto* undo = getUndoManager();

    auto views = getViews();
    auto original = views.getChild (source);
    auto copy = original.createCopy();
    copy.setProperty (DocumentIds::id, createUid(), nullptr);

    // Indices at or after the source shift by one: source 2 with index 2 puts the copy at 3, right
    // after the original. An out-of-range position appends.
    int position = index >= source ? index + 1 : index;
    if (position < 0 || position > views.getNumChildren())
        position = views.getNumChildren();
    views.addChild (copy, position, undo);

    // Only the original and the copy change their active flag; other views keep theirs.
    original.setProperty (DocumentIds::active, false, undo);
    copy.setProperty (DocumentIds::active, true, undo);
}

void ViewManager::moveView (juce::int64 id, int index)
{
    const int source = findView (id);
    if (source < 0 || source == index)
        return;

    const auto edit = viewEdit ("Change View Order");
    auto* undo = getUndoManager();

    auto views = getViews();
    const int lastPosition = views.getNumChildren() - 1;
    auto moved = views.getChild (source);
    // An out-of-range index moves the view to the end.
    views.moveChild (source, index < 0 || index > lastPosition ? lastPosition : index, undo);

    // Every view is cleared first, so afterwards the moved view is the only active one.
    for (auto view : views)
        view.setProperty (DocumentIds::active, false, undo);
    moved.setProperty (DocumentIds::active, true, undo);
}

void ViewManager::removeView (juce::int64 id)
{
    const int position = findView (id);
    // The first view (position 0) cannot be removed, and an unknown id (-1) is ignored.
    if (position <= 0)
        return;

    const auto edit = viewEdit ("Remove View");
    auto* undo = getUndoManager();

    auto views = getViews();
    // When the removed view is active, counting a missing flag as active, the first view is made
    // active before the removal.
    if (static_cast<bool> (views.getChild (position).getProperty (DocumentIds::active, true)))
        views.getChild (0).setProperty (DocumentIds::active, true, undo);
    views.removeChild (position, undo);
}

void ViewManager::renameView (juce::int64 id, const juce::String& name)
{
    // The list shows the new name already; the panels are not told.
    const DocumentEdit edit (*dataManager, "Rename View", DocumentEdit::Touches::views);
    getViewTree (id).setProperty (DocumentIds::name, name, getUndoManager());
}

void ViewManager::showView (juce::int64 id, bool show)
{
    const auto edit = viewEdit ("Show View");
    auto* undo = getUndoManager();

    const int shown = findView (id);
    auto views = getViews();
    for (int i = 0; i < views.getNumChildren(); ++i)
    {
        auto view = views.getChild (i);
        if (i == shown)
        {
            // Showing a view makes it active and visible and every other view inactive and hidden;
            // hiding clears only its own visible flag.
            view.setProperty (DocumentIds::visible, show, undo);
            if (show)
                view.setProperty (DocumentIds::active, true, undo);
        }
        else if (show)
        {
            view.setProperty (DocumentIds::active, false, undo);
            view.setProperty (DocumentIds::visible, false, undo);
        }
    }
}

void ViewManager::selectView (juce::int64 id, bool selected)
{
    const auto edit = viewEdit ("Select View");
    auto* undo = getUndoManager();

    const int chosen = findView (id);
    auto views = getViews();
    for (int i = 0; i < views.getNumChildren(); ++i)
    {
        auto view = views.getChild (i);
        if (i == chosen)
        {
            // Selecting makes the chosen view active and every other one hidden and inactive;
            // deselecting makes it inactive and every other one visible and active.
            view.setProperty (DocumentIds::active, selected, undo);
        }
        else
        {
            view.setProperty (DocumentIds::visible, ! selected, undo);
            view.setProperty (DocumentIds::active, ! selected, undo);
        }
    }
}

void ViewManager::setScreenFolded (juce::int64 viewId, juce::int64 screenId, bool folded)
{
    auto view = getViewTree (viewId);
    if (! view.isValid())
        return;

    const auto edit = viewEdit ("Fold View");
    auto* undo = getUndoManager();

    // The folded list is made when missing. Folding adds the screen once; unfolding removes every
    // occurrence.
    auto list = view.getOrCreateChildWithName (DocumentIds::folded, undo);
    auto ids = readIds (list);
    if (folded)
        ids.addIfNotAlreadyThere (screenId);
    else
        ids.removeAllInstancesOf (screenId);
    writeIds (list, ids, undo);
}

void ViewManager::setVisibleItems (juce::int64 viewId, const IdList& screens, const IdList& slices)
{
    auto view = getViewTree (viewId);
    if (! view.isValid())
        return;

    const auto edit = viewEdit ("Set Screen/Slice Visibility");
    auto* undo = getUndoManager();
    // The lists as read before writing serve as the "before" order writeIds needs.
    auto content = readView (view);
    writeIds (view.getOrCreateChildWithName (DocumentIds::screens, undo), content.screens, screens, undo);
    writeIds (view.getOrCreateChildWithName (DocumentIds::slices, undo), content.slices, slices, undo);

    // The lists read back as exactly what was written: the panels and "views.dat" that follow
    // need not parse thousands of ids again.
    content.screens = screens;
    content.slices = slices;
    dataManager->getViewRevisions().remember (getViews(), view, std::move (content));
}

void ViewManager::changeSliceVisibility (const juce::Array<SliceVisibilityChange>& changes)
{
    const auto view = getActiveView();
    // An unchanged list opens no edit and records nothing.
    const auto slices = applyVisibilityChanges (view.slices, changes);
    if (slices != view.slices)
        setVisibleItems (view.id, view.screens, slices);
}

juce::ValueTree ViewManager::createExchangeTree (const juce::ValueTree& views, const juce::ValueTree& screens)
{
    return ViewsExchange::createTree (views, screens);
}

juce::uint64 ViewManager::getViewRevision (juce::int64 id)
{
    const auto view = getViewTree (id);
    // A view that is not found reports revision 0.
    return view.isValid() ? dataManager->getViewRevisions().revisionOf (getViews(), view) : 0;
}

//==============================================================================
void ViewManager::updateForNewScreens (const juce::Array<Screen>& before, const juce::Array<Screen>& after,
                                       SliceItems* sliceItems)
{
    // The first view is the reference: hidden collects every old screen and slice it did not list.
    // Ids new to the setup are never in hidden, so they get shown.
    const auto first = getView (getViewIds().getFirst());
    const IdLookup firstScreens (first.screens);
    const IdLookup firstSlices (first.slices);

    IdLookup oldScreenIds, hidden;
    for (const auto& screen : before)
    {
        oldScreenIds.insert (screen.uniqueId);
        if (! firstScreens.contains (screen.uniqueId))
            hidden.insert (screen.uniqueId);
        for (const auto& slice : screen.slices)
            if (! firstSlices.contains (slice.uniqueId))
                hidden.insert (slice.uniqueId);
    }

    // A first view that lists nothing of the setup before never took it: it was made while the
    // document had no screens, and earlier versions stored the setup beside it unreconciled. It
    // hid nothing, so it takes the new setup whole.
    if (! listsAnyOf (before, firstScreens, firstSlices))
        hidden = {};

    IdList newScreens, newSlices, newScreenIds;
    IdLookup addedScreens, addedSlices;
    for (const auto& screen : after)
    {
        newScreenIds.add (screen.uniqueId);
        // An id is added only when insert on the added set returns true.
        if (! hidden.contains (screen.uniqueId) && addedScreens.insert (screen.uniqueId))
            newScreens.add (screen.uniqueId);
        for (const auto& slice : screen.slices)
            if (! hidden.contains (slice.uniqueId) && addedSlices.insert (slice.uniqueId))
                newSlices.add (slice.uniqueId);
    }

    // An import is not undoable and clears the history after it: nothing here is recorded, so
    // no earlier transaction is extended by the reconciliation.
    auto firstView = getViewTree (first.id);
    writeIds (firstView.getOrCreateChildWithName (DocumentIds::screens, nullptr), newScreens, nullptr);
    auto slicesList = firstView.getOrCreateChildWithName (DocumentIds::slices, nullptr);
    // The slices list passes the prepared items, so new children are taken from sliceItems.
    writeIds (slicesList, readIds (slicesList), newSlices, nullptr, sliceItems);

    const IdLookup current (newScreenIds);
    // Each view keeps only the folded and listed screens that still exist and appends screens new
    // to this setup. For before A, B and after B, C, a view listing A, B ends with B, C.
    for (auto view : getViews())
    {
        auto folded = view.getOrCreateChildWithName (DocumentIds::folded, nullptr);
        writeIds (folded, keepOnly (readIds (folded), current), nullptr);

        auto screensNode = view.getOrCreateChildWithName (DocumentIds::screens, nullptr);
        auto screens = keepOnly (readIds (screensNode), current);
        IdLookup listed (screens);
        for (auto id : newScreenIds)
            if (! oldScreenIds.contains (id) && listed.insert (id))
                screens.add (id);
        writeIds (screensNode, screens, nullptr);
    }
}

//==============================================================================
DocumentEdit ViewManager::viewEdit (const juce::String& transactionName)
{
    // View edits touch the views and tell the registered panels viewsChanged.
    return { *dataManager, transactionName, DocumentEdit::Touches::views, panels, { &UpdateableComponent::viewsChanged } };
}
} // namespace vantor
