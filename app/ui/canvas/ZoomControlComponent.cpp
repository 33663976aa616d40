/*
 * A small zoom bar with a value box, a fit button and a toggling pan button, laid out left to
 * right. It keeps no zoom state of its own: each control only forwards to its optional callback.
 * setZoom and setPanButtonState push the canvas's state back into the controls.
 */
#include "canvas/ZoomControlComponent.h"

#include "icons/Icons.h"

namespace vantor
{
ZoomControlComponent::ZoomControlComponent()
    : fitButton (Icons::compress.text, Icons::compress.size),
      panButton (Icons::hand.text, Icons::hand.size)
{
    setInterceptsMouseClicks (false, true);

    fitButton.onClick = [this]
    {
        if (onZoomToFit)
            onZoomToFit();
    };

    // The button flips its own state on click, so onClick reads the new state.
    panButton.setClickingTogglesState (true);
    panButton.onClick = [this]
    {
        if (onPanModeChanged)
            onPanModeChanged (panButton.getToggleState());
    };

    valueBox.onZoom = [this] (float scale)
    {
        if (onZoom)
            onZoom (scale);
    };

    addAndMakeVisible (valueBox);
    addAndMakeVisible (fitButton);
    addAndMakeVisible (panButton);
}

void ZoomControlComponent::setZoom (float scale)
{
    valueBox.setZoom (scale);
}

void ZoomControlComponent::setPanButtonState (bool on)
{
    // No notification, so a state pushed from the canvas does not come back as onPanModeChanged.
    panButton.setToggleState (on, juce::dontSendNotification);
}

void ZoomControlComponent::resized()
{
    constexpr int buttonColumn = 20, buttonInset = 2;
    auto area = getLocalBounds();

    // Example, 200 wide: the box takes 0 to 80, the fit button 92 to 108 and the pan button 117 to
    // 133.
    valueBox.setBounds (area.removeFromLeft (juce::jmin (getWidth(), 80)).withTrimmedTop (5).withTrimmedBottom (5));
    area.removeFromLeft (10);
    fitButton.setBounds (area.removeFromLeft (buttonColumn).reduced (buttonInset, 0));
    area.removeFromLeft (5);
    panButton.setBounds (area.removeFromLeft (buttonColumn).reduced (buttonInset, 0));
}
} // namespace vantor
