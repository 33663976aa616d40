/*
 * Stacks a drawer's children with the drop marker kept among them. setItems reorders or adopts the
 * items, and relayout places them and matches the drawer's height to them. The drop-marker methods
 * move the marker to the slot a drag points at, and getDropIndex reads the target from there. A
 * child that resizes itself triggers a relayout through the component listener.
 */
#include "sidebar/DrawerComponent.h"

#include "sidebar/InsertComponent.h"

namespace vantor
{
namespace
{
    constexpr int autoRepeatMilliseconds = 25;
    constexpr int autoScrollBorder = 100;
    constexpr int autoScrollMaxSpeed = 100;
}

DrawerComponent::DrawerComponent()
{
    setDropMarker (std::make_unique<InsertComponent>());
}

DrawerComponent::~DrawerComponent()
{
    // Items may outlive the drawer (their owner decides); none may keep calling it.
    for (auto* child : getChildren())
        child->removeComponentListener (this);
}

void DrawerComponent::setDropMarker (std::unique_ptr<juce::Button> marker)
{
    jassert (marker != nullptr);
    dropMarker = std::move (marker);
    addChildComponent (*dropMarker);
}

void DrawerComponent::setItems (const juce::Array<juce::Component*>& items)
{
    // The marker goes to the end, so the items take indices 0 to n-1 ahead of it.
    dropMarker->setVisible (false);
    dropMarker->toFront (false);

    // A count different from the last call (items plus the marker) forces a relayout even when
    // every item is in place; lastChildCount starts at -1, so the first call always lays out.
    bool changed = items.size() + 1 != lastChildCount;

    for (int i = 0; i < items.size(); ++i)
    {
        auto* item = items.getUnchecked (i);

        // The usual case, a list that kept its order, costs no search.
        if (getChildComponent (i) == item)
            continue;

        // Asking the parent, not searching the children, keeps a first build linear.
        if (item->getParentComponent() == this)
        {
            // Items before i are in place already, so the child at i is not one of them.
            item->toBehind (getChildComponent (i));
        }
        else
        {
            // Made visible because layout and height skip hidden children.
            item->setVisible (true);
            addChildComponent (item, i);
            item->addComponentListener (this);
        }
        changed = true;
    }

    if (changed)
        relayout();

    lastChildCount = getNumChildComponents();
}

void DrawerComponent::layoutChildren()
{
    int y = spacing;
    for (auto* child : getChildren())
    {
        if (! child->isVisible())
            continue;

        // Placing a child must not come back here as one of its own resizes.
        child->removeComponentListener (this);
        child->setBounds (indent, y, fixedWidth, child->getHeight());
        child->addComponentListener (this);
        y += child->getHeight() + spacing;
    }
}

void DrawerComponent::resizeToContent()
{
    auto* viewport = findParentComponentOfClass<juce::Viewport>();
    if (viewport == nullptr)
        return;

    int height = spacing;
    for (auto* child : getChildren())
        if (child->isVisible())
            height += child->getHeight() + spacing;

    const auto viewY = viewport->getViewPositionY();
    const juce::Rectangle<int> bounds (getX(), getY(), juce::jmax (fixedWidth, 0), juce::jmax (height, 0));

    if (bounds != getBounds())
    {
        setBounds (bounds);
        if (onResized)
            onResized();
    }

    // Restores the scroll offset the resize may have changed, so the view does not jump.
    viewport->setViewPosition (0, viewY);
}

void DrawerComponent::relayout()
{
    layoutChildren();
    resizeToContent();
}

int DrawerComponent::slotUnder (juce::Point<int> position) const
{
    // Scanning backwards keeps the lowest index whose child's middle lies below the point, or the
    // child count when none does. Example: children 40 px high at y 5 and 50 and a point at y 30
    // give middles 25 and 70, so slot 1.
    int slot = getNumChildComponents();
    for (int i = getNumChildComponents(); --i >= 0;)
    {
        const auto* child = getChildComponent (i);
        if (child != dropMarker.get() && position.y < child->getY() + child->getHeight() / 2)
            slot = i;
    }
    return slot;
}

void DrawerComponent::moveMarkerTo (int slot)
{
    // A slot at or past the end puts the marker last; otherwise it goes right before the child now
    // at that slot.
    if (slot >= getNumChildComponents())
        dropMarker->toFront (false);
    else
        dropMarker->toBehind (getChildComponent (slot));
}

void DrawerComponent::showDropMarker (juce::Component* dragged, juce::Point<int> position, int first, int last)
{
    const auto local = getLocalPoint (getParentComponent(), position);
    int slot = slotUnder (local);
    slot = slot < first ? first : juce::jmin (slot, last);

    bool changed = false;
    if (! dropMarker->isVisible())
    {
        dropMarker->setVisible (true);
        changed = true;
    }

    // Where a move would leave the item in place (right before itself, or right after itself
    // once the marker stands between), nothing is offered; a copy (Alt) may go anywhere.
    if (! juce::ModifierKeys::currentModifiers.isAltDown() && dragged != nullptr && dragged->isVisible())
    {
        const int draggedIndex = getIndexOfChildComponent (dragged);
        if (slot == draggedIndex || slot == draggedIndex + 2 || slot == first)
        {
            dropMarker->setVisible (false);
            changed = true;
        }
    }

    // Repeated drag events while the mouse rests keep the autoscroll running.
    juce::Desktop::getInstance().beginDragAutoRepeat (autoRepeatMilliseconds);
    if (auto* viewport = findParentComponentOfClass<juce::Viewport>())
    {
        const auto inViewport = viewport->getLocalPoint (getParentComponent(), position);
        viewport->autoScroll (inViewport.x, inViewport.y, autoScrollBorder, autoScrollMaxSpeed);
    }

    const int markerIndex = getIndexOfChildComponent (dropMarker.get());
    // The marker already stands before the child one past its own index, so that slot needs no
    // move; only a marker newly shown or hidden then needs a relayout.
    if (slot != markerIndex + 1)
    {
        moveMarkerTo (slot);
        relayout();
    }
    else if (changed)
    {
        relayout();
    }

    if (onDropMarkerShown)
        onDropMarkerShown (true);
}

void DrawerComponent::hideDropMarker()
{
    dropMarker->setVisible (false);
    relayout();
    if (onDropMarkerShown)
        onDropMarkerShown (false);
}

int DrawerComponent::getDropIndex (juce::Component* dragged) const
{
    if (! dropMarker->isVisible())
        return -1;

    // An item above the marker shifts the marker's index by one. Example: dragged item at 1 and
    // marker at 4 give drop index 3.
    int index = getIndexOfChildComponent (dropMarker.get());
    const int draggedIndex = dragged != nullptr ? getIndexOfChildComponent (dragged) : -1;
    if (draggedIndex >= 0 && draggedIndex < index)
        --index;

    return juce::jmin (index, getNumChildComponents() - 1);
}

void DrawerComponent::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // A child that changes its own height restacks the drawer; moves are ignored.
    if (wasResized)
        relayout();
}
} // namespace vantor
