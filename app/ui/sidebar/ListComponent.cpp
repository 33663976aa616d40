/*
 * Shows a DrawerComponent through a viewport. It keeps the list's height equal to the drawer's,
 * capped by maxHeight, through the drawer's onResized hook. While a drag moves over the list, the
 * drawer shows its drop marker within the set slot range. readDrop turns the marker's slot and the
 * dragged component's ID into a Drop.
 */
#include "sidebar/ListComponent.h"

#include "lookandfeel/Palette.h"

namespace vantor
{
ListComponent::ListComponent()
{
    drawer.getDropMarker().setSize (35, 35);

    addAndMakeVisible (viewport);
    // The viewport does not own the drawer; the destructor detaches it.
    viewport.setViewedComponent (&drawer, false);
    // Mouse drags inside the list start item drags rather than scrolling.
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);

    setColour (backgroundColourId, Palette::windowBackgroundColour);
    drawer.onResized = [this] { fitHeightToDrawer(); };
}

ListComponent::~ListComponent()
{
    viewport.setViewedComponent (nullptr, false);
}

void ListComponent::fitHeightToDrawer()
{
    // With maxHeight 300 and a 500-tall drawer, the list is 300 tall and the viewport scrolls; 0
    // means no cap.
    const int height = maxHeight != 0 ? juce::jmin (drawer.getHeight(), maxHeight) : drawer.getHeight();
    setBounds (getX(), getY(), getWidth(), height);
    if (onResized)
        onResized();
}

void ListComponent::setItems (const juce::Array<juce::Component*>& items)
{
    drawer.setItems (items);
}

void ListComponent::setMaxHeight (int height)
{
    maxHeight = height;
    // Runs the fit through the hook, so the new cap applies at once.
    if (drawer.onResized)
        drawer.onResized();
}

void ListComponent::setDropRange (int first, int last)
{
    dropFirst = first;
    dropLast = last;
}

void ListComponent::setInsertComponent (std::unique_ptr<juce::Button> marker)
{
    auto* button = marker.get();
    drawer.setDropMarker (std::move (marker));
    // The callback keeps a plain pointer to the marker, which the drawer now holds.
    drawer.onDropMarkerShown = [button] (bool shown) { button->setToggleState (shown, juce::dontSendNotification); };
}

int ListComponent::getDropIndex (juce::Component* dragged) const
{
    return drawer.getDropIndex (dragged);
}

void ListComponent::startItemDrag (juce::Component& item)
{
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&item))
        container->startDragging ({}, &item);
}

std::optional<ListComponent::Drop> ListComponent::readDrop (const SourceDetails& details) const
{
    auto* source = details.sourceComponent.get();
    // There is no drop without a source or while no marker is shown.
    const int index = source != nullptr ? getDropIndex (source) : -1;
    if (index < 0)
        return std::nullopt;

    // The id is read back from the component ID, where ListItems writes it in decimal; Alt held at
    // drop time asks for a copy.
    return Drop { source->getComponentID().getLargeIntValue(), index, juce::ModifierKeys::currentModifiers.isAltDown() };
}

void ListComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));
}

void ListComponent::resized()
{
    viewport.setBounds (getLocalBounds());

    // This layout must not come back into the height fit, which would resize the list again.
    auto fit = std::move (drawer.onResized);
    drawer.onResized = nullptr;

    const int width = viewport.getMaximumVisibleWidth();
    // Only a change in usable width lays out the drawer again, so a change of height alone costs
    // nothing here.
    if (width != drawer.getFixedWidth())
    {
        drawer.setFixedWidth (width);
        auto& marker = drawer.getDropMarker();
        marker.setSize (width, marker.getHeight());
        drawer.layoutChildren();
        drawer.resizeToContent();
    }

    drawer.onResized = std::move (fit);
}

void ListComponent::itemDragMove (const SourceDetails& details)
{
    // -1 becomes the child count, the slot after the last child. jmax keeps last no smaller than
    // first.
    const int last = dropLast == -1 ? drawer.getNumChildComponents() : dropLast;
    drawer.showDropMarker (details.sourceComponent.get(), details.localPosition, dropFirst, juce::jmax (dropFirst, last));
}

void ListComponent::itemDragExit (const SourceDetails&)
{
    drawer.hideDropMarker();
}
} // namespace vantor
