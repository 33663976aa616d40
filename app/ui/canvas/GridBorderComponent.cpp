#include "canvas/GridBorderComponent.h"

#include "lookandfeel/Palette.h"

namespace vantor
{
namespace
{
    const juce::Colour highlightedLineColour { 0xFFFFBC6A };
    constexpr int lineWidth = 2;
    constexpr int borderDashLength = 4;
    constexpr int freeEnd = GridBorderComponent::thickness / 2;
}

GridBorderComponent::GridBorderComponent (int position, bool isVertical) : vertical (isVertical)
{
    if (vertical)
        setBounds (position - thickness / 2, 0, thickness, 1);
    else
        setBounds (0, position - thickness / 2, 1, thickness);
}

int GridBorderComponent::getPosition() const noexcept
{
    return vertical ? getX() + getWidth() / 2 : getY() + getHeight() / 2;
}

void GridBorderComponent::setHighlighted (bool shouldHighlight)
{
    highlighted = shouldHighlight;
    repaint();
}

void GridBorderComponent::mouseEnter (const juce::MouseEvent&)
{
    highlighted = true;
    toFront (false);
    if (onSelect)
        onSelect();
    repaint();
}

void GridBorderComponent::mouseExit (const juce::MouseEvent&)
{
    highlighted = false;
    repaint();
}

void GridBorderComponent::mouseDown (const juce::MouseEvent& event)
{
    positionAtMouseDown = getBounds().getPosition();
    copyMade = false;
    dragger.startDraggingComponent (this, event);
    dragStarted = false;
}

void GridBorderComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isAltDown() && ! copyMade)
    {
        copyMade = true;
        if (onAddCrossing)
            onAddCrossing (vertical);
    }

    dragger.dragComponent (this, event, nullptr);
    setTopLeftPosition (vertical ? getX() : positionAtMouseDown.x, vertical ? positionAtMouseDown.y : getY());

    // JUCE counts a drag only from a few pixels on; a gesture here is a drag from its first
    // movement, so that a started drag always gets its end.
    if (! dragStarted)
    {
        dragStarted = true;
        if (onDragStart)
            onDragStart();
    }

    if (onDrag)
        onDrag();
}

void GridBorderComponent::mouseUp (const juce::MouseEvent&)
{
    const auto wasDragged = dragStarted;
    dragStarted = false;
    copyMade = false;

    // The owner may reload every border at the drag's end; it must keep this one alive until
    // its mouse-up is over, and the gesture's state is finished with first all the same.
    if (wasDragged && onDragEnd)
        onDragEnd();

    repaint();
}

void GridBorderComponent::paint (juce::Graphics& g)
{
    const auto colour = highlighted || isMouseOverOrDragging() ? highlightedLineColour : Palette::flatAccentColour;
    const auto w = getWidth(), h = getHeight();

    if (vertical)
        g.fillCheckerBoard (juce::Rectangle<int> (w / 2 - 1, freeEnd, lineWidth, juce::jmax (h - 2 * freeEnd, 0)).toFloat(),
                            (float) lineWidth, (float) borderDashLength, colour, juce::Colours::transparentBlack);
    else
        g.fillCheckerBoard (juce::Rectangle<int> (freeEnd, h / 2 - 1, juce::jmax (w - 2 * freeEnd, 0), lineWidth).toFloat(),
                            (float) borderDashLength, (float) lineWidth, colour, juce::Colours::transparentBlack);
}
} // namespace vantor
