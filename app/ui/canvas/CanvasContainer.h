#pragma once

#include "canvas/ZoomableComponent.h"

#include <memory>

namespace vantor
{
/** The zoomport's content: the slice preview and the grid editor, covered with a 100-px margin.
    It takes no clicks itself; its children do. Whenever the size of its children's union
    changes it moves and resizes itself over them, keeping them where they are in its parent. */
class CanvasContainer : public ZoomableComponent
{
public:
    CanvasContainer();
    ~CanvasContainer() override;

    /** Adds a child that the container owns and deletes when it goes. */
    template <typename ComponentType>
    ComponentType* addOwnedChild (std::unique_ptr<ComponentType> child, bool visible)
    {
        auto* added = child.get();
        ownedChildren.add (std::move (child));
        if (visible)
            addAndMakeVisible (added);
        else
            addChildComponent (added);
        return added;
    }

    void childrenChanged() override { refit(); }
    void childBoundsChanged (juce::Component*) override { refit(); }
    void resized() override {}
    void paint (juce::Graphics&) override {}

    /** Covers the children's union with the margin, when its size changed. */
    void refit();

    /** What the children cover (the composition, and the grid editor's border strips where they
        reach past it), without the margin. */
    juce::Rectangle<int> getShownArea() const override;

    static constexpr int margin = 100;

private:
    /** The union of the children of at least a pixel each way: as the container shows them, or
        in its parent's coordinates. */
    juce::Rectangle<int> childrenArea (bool asShown) const;

    juce::Point<int> lastSize;
    juce::OwnedArray<juce::Component> ownedChildren;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CanvasContainer)
};
} // namespace vantor
