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

void CanvasContainer::refit()
{
    juce::Rectangle<int> united;
    for (auto* child : getChildren())
    {
        const auto bounds = child->getBounds();
        if (bounds.getWidth() >= 1 && bounds.getHeight() >= 1)
            united = united.isEmpty() ? bounds : united.getUnion (bounds);
    }

    if (united.getWidth() < 1 || united.getHeight() < 1)
        return;

    const juce::Point<int> size (united.getWidth(), united.getHeight());
    if (size == lastSize)
        return;

    lastSize = size;
    const auto covered = united.expanded (margin);
    setBounds (covered);

    for (auto* child : getChildren())
        child->setTransform (juce::AffineTransform::translation ((float) -covered.getX(), (float) -covered.getY()));
}
} // namespace vantor
