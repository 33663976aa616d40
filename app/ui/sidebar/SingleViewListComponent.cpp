/*
 * Shows one view as a header row above an animated list of per-screen entries, and turns eye,
 * fold, rename, remove and drag gestures into view edits on the model. update stores the view, the
 * shared screens and a revision, then syncs one ScreenListComponent per screen id and tells each
 * entry which screens, folds and slices the view holds. The view's id is read from the component
 * ID, so that ID must be set before any callback runs. Visibility edits go through
 * setItemsVisible, which can expand a single Shift-click into a range around rangeAnchorId. It
 * then writes the view's screen and slice lists back in one setVisibleItems call.
 */
#include "sidebar/SingleViewListComponent.h"

#include "AppModel.h"

#include <unordered_set>

namespace vantor
{
namespace
{
    constexpr int heightAnimationMilliseconds = 200;
    constexpr int screenHeaderHeight = 40;

    using IdSet = std::unordered_set<juce::int64>;

    IdSet toSet (const juce::Array<juce::int64>& ids)
    {
        return IdSet (ids.begin(), ids.end());
    }

    /** Adds (each once) or removes (every occurrence of) the ids in a list. */
    void applyIds (juce::Array<juce::int64>& list, const juce::Array<juce::int64>& ids, bool add)
    {
        // present tracks the ids already in the list, so an id that appears twice, in the list or
        // in ids, goes in once; for example, {1,2} plus {2,3,3} becomes {1,2,3}.
        auto present = toSet (list);
        if (add)
        {
            for (auto id : ids)
                if (present.insert (id).second)
                    list.add (id);
            return;
        }

        const auto removed = toSet (ids);
        // Every occurrence goes; for example, removing {2} from {2,1,2} leaves {1}.
        list.removeIf ([&removed] (juce::int64 id) { return removed.count (id) != 0; });
    }
}

SingleViewListComponent::SingleViewListComponent (AppModel& appModel, bool isRemovable)
    : model (appModel), removable (isRemovable)
{
    // The list starts empty and grows as rows are set, and each change of its size re-runs the
    // height animation.
    screenList.setSize (200, 0);
    screenList.getDrawer().setSpacing (0);
    screenList.onResized = [this] { animateToHeight(); };

    header.showVisibilityButton (false);
    header.showRemoveButton (removable);
    header.showDragHandle (removable);
    header.showFoldButton (true);

    header.onClick = [this]
    {
        // A click on the selected view leaves it selected.
        if (! header.isSelected())
        {
            header.setSelected (true);
            return;
        }
        model.views.selectView (getViewId(), true);
    };
    header.onDoubleClick = [this]
    {
        if (removable)
            header.editName();
    };
    header.onRename = [this] (const juce::String& name) { model.views.renameView (getViewId(), name); };
    header.onRemove = [safeThis = juce::Component::SafePointer<SingleViewListComponent> (this)]
    {
        // Runs a turn of the message loop later, when this entry may be gone.
        if (safeThis != nullptr)
            safeThis->model.views.removeView (safeThis->getViewId());
    };
    header.onFold = [this] { model.views.showView (getViewId(), ! header.isFolded()); };
    // Only a removable view can be dragged, and the whole entry is dragged, not just the header.
    header.onDrag = [this] (const juce::MouseEvent&)
    {
        if (removable)
            ListComponent::startItemDrag (*this);
    };

    screenItems.createItem = [this] (juce::int64 screenId) { return createScreen (screenId); };

    addAndMakeVisible (header);
    addAndMakeVisible (screenList);
}

SingleViewListComponent::~SingleViewListComponent() = default;

juce::int64 SingleViewListComponent::getViewId() const
{
    return getComponentID().getLargeIntValue();
}

std::unique_ptr<ScreenListComponent> SingleViewListComponent::createScreen (juce::int64)
{
    // The entry's update fills the screen right after it is made.
    auto screen = std::make_unique<ScreenListComponent>();
    screen->setHeaderHeight (screenHeaderHeight);
    // A single screen id takes the same path as a slice list, so a Shift-click on a screen eye can
    // extend to a range of screens.
    screen->onScreenVisibility = [this] (juce::int64 screenId, bool visible)
    {
        setItemsVisible (getViewId(), { screenId }, visible, model);
    };
    screen->onSliceVisibility = [this] (const IdList& ids, bool visible) { setItemsVisible (getViewId(), ids, visible, model); };
    screen->onFold = [this] (juce::int64 screenId, bool folded) { model.views.setScreenFolded (getViewId(), screenId, folded); };
    return screen;
}

void SingleViewListComponent::update (const View& view, std::shared_ptr<const juce::Array<Screen>> sharedScreens,
                                       juce::uint64 revision)
{
    // The view and the shared screens are kept so that restore and isShowing can use them later.
    shownView = view;
    shownScreens = std::move (sharedScreens);
    shownRevision = revision;
    showHeader();

    const auto& screens = *shownScreens;
    IdList screenIds;
    for (const auto& screen : screens)
        screenIds.add (screen.uniqueId);

    const IdLookup viewScreens (view.screens);
    const IdLookup viewFolded (view.folded);
    const IdLookup viewSlices (view.slices);
    // Entries are matched to screens by index below, so this relies on sync returning them in the
    // order of screenIds.
    const auto entries = screenItems.sync (screenIds);

    for (int i = 0; i < entries.size(); ++i)
    {
        const auto& screen = screens.getReference (i);
        auto* entry = entries.getUnchecked (i);
        entry->setName (screen.name);
        // Each entry is told whether the view lists the screen, whether the view folds it, the
        // screen's own slices and the view's visible slices.
        entry->update (viewScreens.count (screen.uniqueId) != 0, viewFolded.count (screen.uniqueId) != 0, screen.slices, viewSlices);
    }

    screenList.setRows (entries);
    animateToHeight();
}

bool SingleViewListComponent::isShowing (juce::uint64 revision, const std::shared_ptr<const juce::Array<Screen>>& screens) const
{
    // Revision 0 never matches, so an entry that has never been updated reports false. The screens
    // must be the same shared array, not an equal copy.
    return revision != 0 && revision == shownRevision && screens == shownScreens;
}

void SingleViewListComponent::restore()
{
    showHeader();
    for (int i = 0; i < screenItems.size(); ++i)
        screenItems[i]->restore();
    animateToHeight();
}

void SingleViewListComponent::showHeader()
{
    header.setFolded (! shownView.visible);
    header.setSelected (shownView.active);
    setName (shownView.name);
}

void SingleViewListComponent::animateToHeight()
{
    // When folded, the entry shrinks to its header; otherwise it is the header plus the screen
    // list, for example 50 + 120 = 170.
    const int height = headerHeight + (header.isFolded() ? 0 : screenList.getHeight());
    const juce::Rectangle<int> target (getX(), getY(), getWidth(), juce::jmax (height, 0));
    auto& animator = juce::Desktop::getInstance().getAnimator();

    // The call is skipped when the entry is already at the target and idle; a running animation is
    // restarted so it ends at the new target.
    if (target == getBounds() && ! animator.isAnimating (this))
        return;

    animator.animateComponent (this, target, 1.0f, heightAnimationMilliseconds, false, 0.0, 0.0);
}

SingleViewListComponent::IdList SingleViewListComponent::collectRange (juce::int64 clicked, const juce::Array<Screen>& screens)
{
    IdList screenIds, sliceIds;
    for (const auto& screen : screens)
    {
        screenIds.add (screen.uniqueId);
        for (const auto& slice : screen.slices)
            sliceIds.add (slice.uniqueId);
    }

    // A screen id ranges over the screens; any other id ranges over all slices of every screen, in
    // setup order.
    const auto& ordered = screenIds.contains (clicked) ? screenIds : sliceIds;
    IdList collected;

    // With Shift held and an anchor set, every id between the anchor and the click is collected,
    // inclusive, in either direction. For example, slices {10,11,12,13} with anchor 13 and click
    // 11 give {11,12,13}. The anchor is then cleared, so the next range needs a new plain click.
    if (juce::ModifierKeys::currentModifiers.isShiftDown() && rangeAnchorId != 0)
    {
        const int from = ordered.indexOf (rangeAnchorId);
        const int to = ordered.indexOf (clicked);
        // If the anchor belongs to the other list (screen versus slice) or no longer exists,
        // indexOf gives -1 and only the clicked id is used.
        if (from >= 0 && to >= 0)
            for (int i = juce::jmin (from, to); i <= juce::jmax (from, to); ++i)
                collected.add (ordered.getUnchecked (i));
        rangeAnchorId = 0;
    }
    else
    {
        rangeAnchorId = clicked;
    }

    // The clicked id is always in the result, exactly once.
    collected.addIfNotAlreadyThere (clicked);
    return collected;
}

void SingleViewListComponent::setItemsVisible (juce::int64 viewId, const IdList& ids, bool visible, AppModel& appModel)
{
    const auto screens = appModel.screens.getSharedScreens();
    IdList collected;

    // Only a single id can start or extend a range. A list of several ids is used as given and
    // drops the anchor.
    if (ids.size() == 1)
    {
        collected = collectRange (ids.getFirst(), *screens);
    }
    else
    {
        rangeAnchorId = 0;
        collected = ids;
    }

    IdSet screenIds;
    for (const auto& screen : *screens)
        screenIds.insert (screen.uniqueId);

    IdList collectedScreens, collectedSlices;
    // Ids are split by whether they name a screen, and any other id is taken as a slice id.
    for (auto id : collected)
        (screenIds.count (id) != 0 ? collectedScreens : collectedSlices).add (id);

    auto view = appModel.views.getView (viewId);
    applyIds (view.screens, collectedScreens, visible);
    applyIds (view.slices, collectedSlices, visible);
    // Both lists are written back in a single call.
    appModel.views.setVisibleItems (viewId, view.screens, view.slices);
}

void SingleViewListComponent::setName (const juce::String& newName)
{
    header.setItemName (newName);
    juce::Component::setName (newName);
}

void SingleViewListComponent::resized()
{
    // The header takes at most headerHeight. The screen list keeps its own height below it, so
    // during the animation whatever falls outside the entry's bounds is not shown.
    const int top = juce::jmin (getHeight(), headerHeight);
    header.setBounds (0, 0, getWidth(), top);
    screenList.setBounds (0, top, getWidth(), juce::jmax (screenList.getHeight(), 0));
}
} // namespace vantor
