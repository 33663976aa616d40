#pragma once

#include "lookandfeel/BoldLabelLookAndFeel.h"
#include "lookandfeel/IncDecLookAndFeel.h"
#include "model/UpdateableComponent.h"
#include "pattern/PatternSettings.h"
#include "sidebar/ListComponent.h"

namespace vantor
{
/** The "Factory" panel: the controls of the pattern factory that fills the active sequence's
    steps from the grid of slices. Every change of a control while the panel is showing applies
    the whole factory as one "Apply Factory" edit; "Reset Grid" derives the borders afresh. The
    controls are reloaded from the active sequence at every sequencesChanged, and the sliders'
    ranges follow the data: "Block" the visible slices, "Modulo" the steps the pattern makes. */
class FactoryComponent : public ListComponent, public UpdateableComponent
{
public:
    FactoryComponent();
    ~FactoryComponent() override;

    void sequencesChanged() override;

    /** Applies the controls' pattern when the panel is showing; always refreshes the value
        labels. */
    void applyFactory();

    /** The pattern the controls show. */
    PatternSettings getSettings() const;

    juce::ComboBox& getGrainBox() noexcept { return grainBox; }
    juce::Slider& getBlockSlider() noexcept { return blockSlider; }
    juce::Slider& getModuloSlider() noexcept { return moduloSlider; }
    juce::Label& getBlockValueLabel() noexcept { return blockValueLabel; }
    juce::Label& getModuloValueLabel() noexcept { return moduloValueLabel; }
    juce::TextButton& getResetGridButton() noexcept { return resetGridButton; }

private:
    void addSwitch (juce::TextButton& button);
    void addStepper (juce::Slider& slider, juce::Label& label, juce::Label& valueLabel);
    void refreshValueLabels();
    void layoutContent();

    // Declared first: they must outlive the controls that use them.
    BoldLabelLookAndFeel labelLookAndFeel;
    IncDecLookAndFeel sliderLookAndFeel;

    juce::Component content;
    juce::ComboBox grainBox;
    juce::TextButton flipXButton { "Flip X" };
    juce::TextButton flipYButton { "Flip Y" };
    juce::TextButton mirrorXButton { "Mirror X" };
    juce::TextButton mirrorYButton { "Mirror Y" };
    juce::Slider moduloSlider;
    juce::Slider blockSlider;
    juce::Label moduloLabel { {}, "Modulo" };
    juce::Label blockLabel { {}, "Block" };
    juce::Label moduloValueLabel;
    juce::Label blockValueLabel;
    juce::TextButton shuffleButton { "Shuffle" };
    juce::TextButton resetGridButton { "Reset Grid" };

    JUCE_DECLARE_NON_COPYABLE (FactoryComponent)
};
} // namespace vantor
