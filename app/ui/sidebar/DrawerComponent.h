#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vantor
{
/** Stacks its children from top to bottom at one width, keeps its own height equal to the
    stack, and shows a drop marker between its children while something is dragged over it.

    The children are not owned (a panel's ListItems owns them); the drop marker is, and is always
    one of the children, hidden unless a drag is over the list. Message thread only. */
class DrawerComponent : public juce::Component, private juce::ComponentListener
{
public:
    DrawerComponent();
    ~DrawerComponent() override;

    /** Called when the drawer has changed its own height. */
    std::function<void()> onResized;

    /** Called with true after every drop-marker update, with false when the marker is hidden. */
    std::function<void (bool shown)> onDropMarkerShown;

    /** Makes the children equal to these components, in order, followed by the marker (which is
        hidden). Components already here are kept and only reordered. */
    void setItems (const juce::Array<juce::Component*>& items);

    /** Places the visible children one below the other at `indent`, `fixedWidth` wide, with
        `spacing` around them. */
    void layoutChildren();

    /** Takes the height of the stack, when the drawer is shown in a viewport; the viewport keeps
        its scroll position. */
    void resizeToContent();

    /** Moves the marker to the slot a drag at `position` (in the parent's coordinates) points
        at, between the slots `first` and `last`; a move that would leave `dragged` where it is
        hides it, unless Alt is held (a copy). Scrolls the enclosing viewport near its edges. */
    void showDropMarker (juce::Component* dragged, juce::Point<int> position, int first, int last);

    void hideDropMarker();

    /** Where a drop now puts `dragged`, counted without it; -1 when no marker is shown. */
    int getDropIndex (juce::Component* dragged) const;

    /** Replaces the drop marker; it is kept hidden as a child. */
    void setDropMarker (std::unique_ptr<juce::Button> marker);
    juce::Button& getDropMarker() const noexcept { return *dropMarker; }

    void setFixedWidth (int width) noexcept { fixedWidth = width; }
    int getFixedWidth() const noexcept { return fixedWidth; }
    void setSpacing (int gap) noexcept { spacing = gap; }
    int getSpacing() const noexcept { return spacing; }
    void setIndent (int x) noexcept { indent = x; }

    void paint (juce::Graphics&) override {}

private:
    void componentMovedOrResized (juce::Component& child, bool wasMoved, bool wasResized) override;
    int slotUnder (juce::Point<int> position) const;
    void moveMarkerTo (int slot);
    void relayout();

    int fixedWidth = 0;
    int spacing = 5;
    int indent = 0;
    int lastChildCount = -1;
    std::unique_ptr<juce::Button> dropMarker;

    JUCE_DECLARE_NON_COPYABLE (DrawerComponent)
};
} // namespace vantor
