#pragma once

#include "lookandfeel/VantorColourIds.h"
#include "sidebar/DrawerComponent.h"

#include <optional>

namespace vantor
{
/** The base of the side panels' lists: a viewport showing a DrawerComponent, a height that
    follows the content up to a limit, and the drag-and-drop plumbing. Each list is its own drag
    container (rows start their drags through it) and its own drop target; the lists that accept
    drops override isInterestedInDragSource and itemDropped. */
class ListComponent : public juce::Component, public juce::DragAndDropTarget, public juce::DragAndDropContainer
{
public:
    enum ColourIds
    {
        backgroundColourId = VantorColourIds::listBackground
    };

    ListComponent();
    ~ListComponent() override;

    /** Called after the list has fitted its height to its content. */
    std::function<void()> onResized;

    /** The list's rows (and fixed components such as an add button), in order. */
    void setItems (const juce::Array<juce::Component*>& items);

    /** The rows, followed by a fixed component (an add button) when one is given. */
    template <typename Row>
    void setRows (const juce::Array<Row*>& rows, juce::Component* footer = nullptr)
    {
        juce::Array<juce::Component*> children;
        children.ensureStorageAllocated (rows.size() + 1);
        for (auto* row : rows)
            children.add (row);
        if (footer != nullptr)
            children.add (footer);
        setItems (children);
    }

    /** The height limit (0 = none); the list fits itself to it at once. */
    void setMaxHeight (int height);

    /** The first and last slot where the drop marker may stand; -1 as last means after the last
        child. */
    void setDropRange (int first, int last);

    /** Replaces the drop marker; its toggle state follows whether the marker is shown. */
    void setInsertComponent (std::unique_ptr<juce::Button> marker);

    /** Where a drop now puts `dragged`, counted without it; -1 when no marker is shown. */
    int getDropIndex (juce::Component* dragged) const;

    /** Starts dragging an item through its list, the nearest drag container above it; the
        list's snapshot of the item follows the mouse. Called from the item's drag callback. */
    static void startItemDrag (juce::Component& item);

    /** A drop on this list: the dragged item's id, where it goes (counted without it) and
        whether Alt asks for a copy. Nothing when no marker was shown. */
    struct Drop
    {
        juce::int64 id;
        int index;
        bool copy;
    };
    std::optional<Drop> readDrop (const SourceDetails& details) const;

    DrawerComponent& getDrawer() noexcept { return drawer; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails&) override { return false; }
    void itemDragEnter (const SourceDetails&) override {}
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails&) override {}

private:
    void fitHeightToDrawer();

    DrawerComponent drawer;
    juce::Viewport viewport { {} };
    int maxHeight = 0;
    int dropFirst = 0;
    int dropLast = -1;

    JUCE_DECLARE_NON_COPYABLE (ListComponent)
};
} // namespace vantor
