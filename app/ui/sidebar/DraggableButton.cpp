/*
 * Records at the press whether the right button was down, then hands drags and the release, with
 * that record, to the owner's callbacks.
 */
#include "sidebar/DraggableButton.h"

namespace vantor
{
void DraggableButton::mouseDown (const juce::MouseEvent& event)
{
    rightButtonDown = event.mods.isRightButtonDown();
}

void DraggableButton::mouseDrag (const juce::MouseEvent& event)
{
    if (onDrag)
        onDrag (event);
}

void DraggableButton::mouseUp (const juce::MouseEvent& event)
{
    if (onMouseUp)
        onMouseUp (event, rightButtonDown);
}
} // namespace vantor
