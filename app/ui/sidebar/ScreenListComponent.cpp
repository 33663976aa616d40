/*
 * Shows one screen as a header plus a slice list that makes only the rows that can be seen. update
 * stores each slice's id, name and eye in sliceStates. restore then reapplies the header and calls
 * showRows, which asks ListItems for the rows of one contiguous range. It pads above and below
 * with empty spacers, so the list keeps the height of all its rows. The movement watcher reruns
 * updateVisibleRows whenever this list or an enclosing component moves, resizes or changes
 * visibility. findVisibleRows turns the unclipped part of the drawer into that range.
 */
#include "sidebar/ScreenListComponent.h"

#include "lookandfeel/Palette.h"

namespace vantor
{
namespace
{
    // Row ranges and spacer heights are all computed from this fixed height.
    constexpr int sliceRowHeight = 30;

    juce::Colour shade (int index)
    {
        // Indices beyond the palette give transparent black.
        return index < Palette::backgroundShades.size() ? Palette::backgroundShades[index] : juce::Colours::transparentBlack;
    }

    /** The part of a component that its ancestors do not clip away, in its own coordinates;
        empty when it is hidden or has no parent. */
    juce::Rectangle<int> unclippedArea (const juce::Component& component)
    {
        if (! component.isVisible() || component.getParentComponent() == nullptr)
            return {};

        // Walks up through each ancestor, shifting the area into the parent's space and clipping
        // it there, then shifts back by the total offset. A 900-tall drawer at y 50 in a 300-tall
        // parent keeps y 0 to 250.
        auto area = component.getLocalBounds();
        juce::Point<int> offset;
        for (auto* child = &component; auto* parent = child->getParentComponent(); child = parent)
        {
            if (! parent->isVisible())
                return {};
            offset += child->getPosition();
            area = (area + child->getPosition()).getIntersection (parent->getLocalBounds());
        }
        return area - offset;
    }
}

// The watcher follows this list and every component that encloses it.
ScreenListComponent::ScreenListComponent() : juce::ComponentMovementWatcher (this)
{
    sliceList.setSize (200, 0);
    sliceList.getDrawer().setSpacing (0);
    sliceList.getDrawer().setIndent (10);
    // When the slice list's height changes, the whole screen list refits.
    sliceList.onResized = [this] { fitHeight(); };

    header.showVisibilityButton (true);
    header.showFoldButton (true);
    header.setNameEnabled (false);
    header.setColour (SliceButtonComponent::backgroundColourId, shade (1));
    header.onVisibility = [this] (const IdList&, bool visible)
    {
        if (onScreenVisibility)
            onScreenVisibility (getScreenId(), visible);
    };
    header.onFold = [this]
    {
        if (onFold)
            onFold (getScreenId(), header.isFolded());
    };

    // Every row is built alike; ListItems then sets the id as the component ID.
    sliceItems.createItem = [this] (juce::int64) { return createSliceRow(); };

    addAndMakeVisible (header);
    addAndMakeVisible (sliceList);
}

ScreenListComponent::~ScreenListComponent() = default;

std::unique_ptr<SliceButtonComponent> ScreenListComponent::createSliceRow()
{
    auto row = std::make_unique<SliceButtonComponent> ("Slice Button");
    row->setSize (200, sliceRowHeight);
    row->setColour (SliceButtonComponent::backgroundColourId, shade (0));
    row->setNameEnabled (false);
    row->showVisibilityButton (true);
    row->showFoldButton (false);
    row->showRemoveButton (false);
    row->showDragHandle (false);
    row->onVisibility = [this] (const IdList& ids, bool visible)
    {
        if (onSliceVisibility)
            onSliceVisibility (ids, visible);
    };
    return row;
}

juce::int64 ScreenListComponent::getScreenId() const
{
    // The screen id is read back from the component ID in decimal.
    return getComponentID().getLargeIntValue();
}

void ScreenListComponent::setHeaderHeight (int height)
{
    headerHeight = height;
    // Lays the list out at once, so the header takes the new height.
    resized();
}

void ScreenListComponent::setName (const juce::String& newName)
{
    header.setItemName (newName);
    juce::Component::setName (newName);
}

void ScreenListComponent::update (bool visible, bool folded, const juce::Array<Slice>& slices, const IdSet& visibleSliceIds)
{
    shownVisible = visible;
    shownFolded = folded;

    sliceStates.clear();
    sliceStates.reserve ((size_t) slices.size());
    for (const auto& slice : slices)
        sliceStates.push_back ({ slice.uniqueId, slice.name, visible && visibleSliceIds.count (slice.uniqueId) != 0 });

    restore();
}

void ScreenListComponent::restore()
{
    header.setEyeOpen (shownVisible);
    header.setFolded (shownFolded);

    // Rows already made keep showing until the layout says which are seen now.
    showRows (shownRows.getIntersectionWith ({ 0, (int) sliceStates.size() }));
    // The list is fitted first, because the rows that can be seen depend on its height.
    fitHeight();
    updateVisibleRows();
}

SliceButtonComponent* ScreenListComponent::findSliceRow (juce::int64 sliceId)
{
    if (auto* row = sliceItems.find (sliceId))
        return row;

    for (int i = 0; i < (int) sliceStates.size(); ++i)
        if (sliceStates[(size_t) i].id == sliceId)
        {
            // showRows keeps one contiguous range, so widening it makes the rows in between too:
            // with rows 0 to 10 shown, asking for slice 40 makes rows 0 to 41.
            showRows (shownRows.isEmpty() ? juce::Range<int> (i, i + 1) : shownRows.getUnionWith ({ i, i + 1 }));
            return sliceItems.find (sliceId);
        }
    return nullptr;
}

juce::Range<int> ScreenListComponent::findVisibleRows()
{
    // A folded list shows no rows.
    if (header.isFolded())
        return {};

    auto& rowsParent = sliceList.getDrawer();
    const auto seen = unclippedArea (rowsParent);
    if (seen.isEmpty())
        return {};

    const int count = (int) sliceStates.size();
    // A seen span from y 45 to 170 with 30-pixel rows gives first 45/30 = 1. end is (170+29)/30 =
    // 6, so rows 1 to 5 are made, partly seen ones included.
    const int first = juce::jlimit (0, count, seen.getY() / sliceRowHeight);
    const int end = juce::jlimit (0, count, (seen.getBottom() + sliceRowHeight - 1) / sliceRowHeight);
    return { first, end };
}

void ScreenListComponent::updateVisibleRows()
{
    // Placing the rows moves and resizes what encloses them, which comes back here; the
    // outer call looks again once they are placed.
    if (showingRows)
        return;

    // There are at most two passes, so a layout that keeps shifting cannot loop here.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const auto rows = findVisibleRows();
        if (rows == shownRows)
            return;
        showRows (rows);
    }
}

void ScreenListComponent::showRows (juce::Range<int> rows)
{
    // Flags the rebuild, so that calls made from within the layout return early.
    const juce::ScopedValueSetter<bool> busy (showingRows, true);
    shownRows = rows;

    juce::Array<juce::int64> ids;
    ids.ensureStorageAllocated (rows.getLength());
    for (int i = rows.getStart(); i < rows.getEnd(); ++i)
        ids.add (sliceStates[(size_t) i].id);

    // sync deletes rows that leave the range and keeps the components of rows that stay.
    const auto made = sliceItems.sync (ids);
    for (int i = 0; i < made.size(); ++i)
    {
        // made follows the range's order, so item i is slice start + i.
        const auto& state = sliceStates[(size_t) (rows.getStart() + i)];
        auto* row = made.getUnchecked (i);
        row->setEyeOpen (state.eyeOpen);
        row->setItemName (state.name);
    }

    const int width = sliceList.getDrawer().getFixedWidth();
    // With 100 slices and rows 20 to 30 shown, the spacers are 600 and 2100 tall, which keeps the
    // list at 3000.
    rowsAbove.setSize (width, rows.getStart() * sliceRowHeight);
    rowsBelow.setSize (width, ((int) sliceStates.size() - rows.getEnd()) * sliceRowHeight);

    juce::Array<juce::Component*> children;
    children.ensureStorageAllocated (made.size() + 2);
    children.add (&rowsAbove);
    children.addArray (made);
    children.add (&rowsBelow);
    sliceList.setItems (children);
}

void ScreenListComponent::componentMovedOrResized (juce::Component& changed, bool wasMoved, bool wasResized)
{
    // The base call keeps the watcher's own tracking of ancestors up to date.
    juce::ComponentMovementWatcher::componentMovedOrResized (changed, wasMoved, wasResized);

    // What can be seen of the rows depends on every enclosing component's size, and an
    // enclosing list often takes its new height after the one inside it has moved this list:
    // the rows are looked for again whenever any of them resizes, not only when this list moves.
    if (wasResized && &changed != this)
        updateVisibleRows();
}

void ScreenListComponent::componentMovedOrResized (bool, bool)
{
    // This list itself moved or resized.
    updateVisibleRows();
}

void ScreenListComponent::componentVisibilityChanged()
{
    updateVisibleRows();
}

void ScreenListComponent::fitHeight()
{
    // A folded list is only as tall as its header.
    const int height = headerHeight + (header.isFolded() ? 0 : sliceList.getHeight());
    setBounds (getX(), getY(), getWidth(), height);
}

void ScreenListComponent::resized()
{
    // A list shorter than headerHeight shrinks its header to fit.
    const int top = juce::jmin (getHeight(), headerHeight);
    header.setBounds (0, 0, getWidth(), top);
    sliceList.setTopLeftPosition (0, top);
}
} // namespace vantor
