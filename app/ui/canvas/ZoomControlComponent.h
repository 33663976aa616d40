#pragma once

#include "canvas/ZoomValueComponent.h"

namespace vantor
{
/** The toolbar's zoom group: the percentage box, the fit button and the pan-mode toggle. It
    takes no clicks itself; its children do. */
class ZoomControlComponent : public juce::Component
{
public:
    ZoomControlComponent();

    /** A typed zoom value, as a scale (1.0 = 100 %). */
    std::function<void (float)> onZoom;

    /** The pan toggle's new state after a click. */
    std::function<void (bool)> onPanModeChanged;

    /** The fit button was clicked. */
    std::function<void()> onZoomToFit;

    /** Shows a scale in the percentage box. */
    void setZoom (float scale);

    /** Sets the pan toggle without notification. */
    void setPanButtonState (bool on);

    void paint (juce::Graphics&) override {}
    void resized() override;

    ZoomValueComponent& getValueBox() noexcept { return valueBox; }
    SvgButton& getFitButton() noexcept { return fitButton; }
    SvgButton& getPanButton() noexcept { return panButton; }

private:
    SvgButton fitButton;
    SvgButton panButton;
    ZoomValueComponent valueBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomControlComponent)
};
} // namespace vantor
