/*
 * Keeps the container laid over its children with a margin round them. refit unites the children's
 * own bounds and, when the union's size changes, moves the container over the union plus the
 * margin. It then translates every child back by the container's new origin, so each stays where
 * it was in the parent. getShownArea unites the transformed bounds instead.
 */
#include "canvas/CanvasContainer.h"

namespace vantor
{
CanvasContainer::CanvasContainer()
{
    setInterceptsMouseClicks (false, true);
}

CanvasContainer::~CanvasContainer()
{
    removeAllChildren();
    ownedChildren.clear();
}

juce::Rectangle<int> CanvasContainer::childrenArea (bool asShown) const
{
    juce::Rectangle<int> united;
    for (auto* child : getChildren())
    {
        if (child->getWidth() < 1 || child->getHeight() < 1)
            continue;

        // A child's transform places it in the container; without it, its bounds are where it
        // stands in the container's parent.
        const auto bounds = asShown ? child->getBoundsInParent() : child->getBounds();
        united = united.isEmpty() ? bounds : united.getUnion (bounds);
    }
    return united;
}

juce::Rectangle<int> CanvasContainer::getShownArea() const
{
    return childrenArea (true);
}

void CanvasContainer::refit()
{
    const auto united = childrenArea (false);
    if (united.getWidth() < 1 || united.getHeight() < 1)
        return;

    const juce::Point<int> size (united.getWidth(), united.getHeight());
    // Only the size is compared, so a union that moves without changing size does not refit.
    if (size == lastSize)
        return;

    lastSize = size;
    // Example: a union at (10, 20) of 300 by 200 gives bounds (-90, -80, 500, 400), and each child
    // is translated by (90, 80).
    const auto covered = united.expanded (margin);
    setBounds (covered);

    for (auto* child : getChildren())
        child->setTransform (juce::AffineTransform::translation ((float) -covered.getX(), (float) -covered.getY()));
}
} // namespace vantor
