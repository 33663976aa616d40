#include "sequencer/StepperButton.h"

#include "lookandfeel/Palette.h"

namespace vantor
{
namespace
{
const juce::Colour highlightedMajorColour { 0xFF72CAFD };
const juce::Colour highlightedLitColour { 0xFFFFBC6A };
constexpr float faceCornerSize = 5.0f;
constexpr float minorInset = 5.0f;
constexpr float pressedScale = 0.9f;
} // namespace

StepperButton::StepperButton (int stepIndex) : juce::Button (juce::String (stepIndex + 1)), index (stepIndex)
{
    setButtonText (getName());
}

void StepperButton::setCopyTarget (bool isTarget)
{
    if (copyTarget == isTarget)
        return;
    copyTarget = isTarget;
    repaint();
}

void StepperButton::mouseDown (const juce::MouseEvent& e)
{
    draggedSinceMouseDown = false;
    juce::Button::mouseDown (e);
    if (onMouseDown)
        onMouseDown();
}

void StepperButton::mouseDrag (const juce::MouseEvent& e)
{
    // Every movement counts (JUCE's own drag test waits for a few pixels), so a short drag that
    // showed a copy arc also ends it.
    draggedSinceMouseDown = true;
    if (onDrag)
        onDrag (e);
}

void StepperButton::mouseUp (const juce::MouseEvent& e)
{
    // The drag never told the base button where the mouse went, so it still believes the mouse
    // is over it; a release elsewhere must not count as a click on the step the drag began on.
    if (! getLocalBounds().contains (e.getPosition()))
        setState (buttonNormal);

    const bool wasDragged = draggedSinceMouseDown;
    draggedSinceMouseDown = false;
    juce::Button::mouseUp (e);
    if (wasDragged && onDragEnd)
        onDragEnd();
}

juce::Colour StepperButton::faceColour (bool highlighted) const
{
    if (getToggleState())
        return highlighted ? highlightedLitColour : Palette::flatOrangeColour;
    if (isMajorStep())
        return highlighted ? highlightedMajorColour : Palette::flatAccentColour;
    return highlighted ? Palette::flatAccentColour : Palette::flatAccentDarkColour;
}

void StepperButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto side = static_cast<float> (juce::jmax (0, juce::jmin (getWidth(), getHeight()) - 5));
    const auto square = juce::Rectangle<float> (side, side).withCentre (getLocalBounds().toFloat().getCentre());
    auto face = isMajorStep() ? square : square.reduced (juce::jmin (minorInset, side / 2.0f));

    juce::Path shape;
    shape.addRoundedRectangle (face, faceCornerSize);
    if (down)
        shape.applyTransform (juce::AffineTransform::scale (pressedScale, pressedScale, square.getCentreX(), square.getCentreY()));

    g.setColour (faceColour (highlighted));
    g.fillPath (shape);

    if (getToggleState() || highlighted || down || copyTarget)
    {
        g.setColour (Palette::flatAccentDarkestColour);
        g.setFont (g.getCurrentFont().boldened());
        g.drawText (getButtonText(), square.translated (0.0f, -1.0f), juce::Justification::centred, false);
    }
}
} // namespace vantor
