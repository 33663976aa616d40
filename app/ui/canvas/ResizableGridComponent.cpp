/*
 * Keeps a set of draggable border strips in step with the model's grid and writes drags and
 * deletions back to it. Borders are made through createBorder, whose bound callbacks send drag,
 * select and crossing events back here. fitToBorders then fits this component around the strips
 * and reports their centre positions in the parent's coordinates. A change this grid makes sets
 * ignoreNextRebuild so the model's echo skips a rebuild, and a rebuild asked for inside a border's
 * own event is deferred through the async updater.
 */
#include "canvas/ResizableGridComponent.h"

#include "canvas/ZoomportComponent.h"
#include "AppModel.h"

namespace vantor
{
ResizableGridComponent::ResizableGridComponent()
{
    setInterceptsMouseClicks (false, true);
}

ResizableGridComponent::~ResizableGridComponent()
{
    // A rebuild still queued must not run once the grid is gone.
    cancelPendingUpdate();
}

void ResizableGridComponent::sequencesChanged()
{
    // The selection is dropped first in every branch: a rebuild, now or deferred, deletes the
    // border it points at.
    selectedBorder = nullptr;

    // A change this grid made itself already shows its borders, so the flag swallows exactly one
    // echo from the model.
    if (ignoreNextRebuild)
        ignoreNextRebuild = false;
    else if (handlingBorderEvent)
        triggerAsyncUpdate();
    else if (model != nullptr)
        rebuildBorders (model->grid.getGrid());
}

void ResizableGridComponent::handleAsyncUpdate()
{
    if (model != nullptr)
        rebuildBorders (model->grid.getGrid());
}

GridBorderComponent* ResizableGridComponent::createBorder (int position, bool vertical)
{
    // Vertical borders go to xBorders and horizontal ones to yBorders; the list owns the
    // component.
    auto* border = (vertical ? xBorders : yBorders).add (std::make_unique<GridBorderComponent> (position, vertical));
    bindCallbacks (*border);
    addAndMakeVisible (border);
    return border;
}

void ResizableGridComponent::bindCallbacks (GridBorderComponent& border)
{
    auto* b = &border;

    // The end of a drag re-applies the pattern, which reloads every border: the reload waits
    // until the border's own mouse-up has returned.
    auto asBorderEvent = [this] (std::function<void()> action)
    {
        return [this, action = std::move (action)]
        {
            // The flag holds only while the action runs and is restored afterwards, so
            // sequencesChanged can tell it is inside a border callback.
            const juce::ScopedValueSetter<bool> during (handlingBorderEvent, true);
            action();
        };
    };

    border.onDragStart = [this]
    {
        if (model != nullptr)
            model->grid.beginAdjustBorders();
    };

    border.onDrag = asBorderEvent ([this]
    {
        juce::Array<int> x, y;
        fitToBorders (x, y);
        // Set before setBorders, so the model's notification skips the rebuild that would delete
        // the border being dragged.
        ignoreNextRebuild = true;
        if (model != nullptr)
            model->grid.setBorders (x, y);
    });

    border.onDragEnd = asBorderEvent ([this]
    {
        if (model != nullptr)
            model->grid.reapplyPattern();
    });

    border.onSelect = [this, b] { selectBorder (b); };

    border.onAddCrossing = [this, b] (bool vertical)
    {
        createBorder (b->getPosition(), vertical);
    };
}

void ResizableGridComponent::fitToBorders (juce::Array<int>& x, juce::Array<int>& y)
{
    x.clearQuick();
    y.clearQuick();

    // With either list empty there is no frame to fit into, so x and y stay empty and nothing
    // moves.
    if (xBorders.isEmpty() || yBorders.isEmpty())
        return;

    int left = xBorders[0]->getX(), right = xBorders[0]->getRight();
    for (auto* border : xBorders)
    {
        left = juce::jmin (left, border->getX());
        right = juce::jmax (right, border->getRight());
    }

    int top = yBorders[0]->getY(), bottom = yBorders[0]->getBottom();
    for (auto* border : yBorders)
    {
        top = juce::jmin (top, border->getY());
        bottom = juce::jmax (bottom, border->getBottom());
    }

    // Positions are reported from the old origin, because the strips' own bounds are shifted only
    // after this component moves.
    const auto oldPosition = getPosition();

    // Example: vertical strips at x 10 to 14 and 50 to 54 give left 10 and right 54. The component
    // moves 10 pixels right and becomes 44 wide, and each strip shifts 10 left below, so it stays
    // put in the parent.
    if (left != 0 || top != 0 || getWidth() != right - left || getHeight() != bottom - top)
        setBounds (oldPosition.x + left, oldPosition.y + top, right - left, bottom - top);
    else if (auto* parent = getParentComponent())
        parent->childBoundsChanged (this); // keeps the canvas container's margin right

    for (auto* border : xBorders)
    {
        // The strip's centre in parent coordinates: a strip at x 50, 4 wide, in a component at x
        // 100 gives 152.
        x.add (oldPosition.x + border->getX() + border->getWidth() / 2);
        // Each vertical line spans the height between the outermost horizontal strips.
        border->setBounds (border->getX() - left, border->getY(), border->getWidth(), bottom - top);
    }

    for (auto* border : yBorders)
    {
        y.add (oldPosition.y + border->getY() + border->getHeight() / 2);
        border->setBounds (border->getX(), border->getY() - top, right - left, border->getHeight());
    }

    // The lists keep creation order, so the positions are sorted before they reach the model.
    x.sort();
    y.sort();
}

void ResizableGridComponent::rebuildBorders (const GridBorders& borders)
{
    // Hidden meanwhile, the borders come and go and take their places without each one asking
    // the window system whether it is showing: thousands of round trips on a large setup.
    const auto shown = isVisible();
    setVisible (false);
    replaceBorders (borders);
    setVisible (shown);
}

void ResizableGridComponent::replaceBorders (const GridBorders& borders)
{
    // An empty grid keeps the borders on show, but the fit still runs.
    if (! borders.x.isEmpty() || ! borders.y.isEmpty())
    {
        selectedBorder = nullptr;
        removeAllChildren();
        xBorders.clear();
        yBorders.clear();

        // Model positions are in parent coordinates; subtracting this component's origin makes
        // them local.
        for (auto position : borders.x)
            createBorder (position - getX(), true);
        for (auto position : borders.y)
            createBorder (position - getY(), false);
    }

    juce::Array<int> x, y;
    fitToBorders (x, y);
}

void ResizableGridComponent::selectBorder (GridBorderComponent* border)
{
    // Choosing the selected border again changes nothing; nullptr clears the selection.
    if (border == selectedBorder)
        return;

    if (selectedBorder != nullptr)
        selectedBorder->setHighlighted (false);

    selectedBorder = border;

    if (selectedBorder != nullptr)
    {
        selectedBorder->setHighlighted (true);
        // Raised so the highlighted strip draws above the strips that cross it.
        selectedBorder->toFront (false);
    }
}

bool ResizableGridComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto isDelete = key.getKeyCode() == juce::KeyPress::backspaceKey || key.getKeyCode() == juce::KeyPress::deleteKey;
    const auto mods = key.getModifiers();

    // Returning false leaves the key to other listeners.
    if (! isDelete || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || selectedBorder == nullptr)
        return false;

    // At least two borders of each orientation always remain.
    auto& list = selectedBorder->isVertical() ? xBorders : yBorders;
    if (list.size() > 2)
        list.removeObject (selectedBorder);

    juce::Array<int> x, y;
    fitToBorders (x, y);
    // The deletion's echo from the model must not rebuild the borders again.
    ignoreNextRebuild = true;
    if (model != nullptr)
        model->grid.deleteBorder (x, y);
    selectedBorder = nullptr;
    return true;
}

ZoomportComponent* ResizableGridComponent::findZoomport() const
{
    return findParentComponentOfClass<ZoomportComponent>();
}

void ResizableGridComponent::mouseDown (const juce::MouseEvent& event)
{
    // A click on the grid's own area acts as one on the zoomport, translated into its coordinates.
    if (auto* zoomport = findZoomport())
        zoomport->mouseDown (event.getEventRelativeTo (zoomport));
}

void ResizableGridComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (auto* zoomport = findZoomport())
        zoomport->mouseDrag (event.getEventRelativeTo (zoomport));
}

void ResizableGridComponent::mouseUp (const juce::MouseEvent& event)
{
    if (auto* zoomport = findZoomport())
        zoomport->mouseUp (event.getEventRelativeTo (zoomport));
}

void ResizableGridComponent::mouseExit (const juce::MouseEvent&)
{
    repaint();
}
} // namespace vantor
