/*
 * Builds the Factory panel from one fixed-size content component, which is the list's only item,
 * and lays its controls out top to bottom. Every control change goes through applyFactory, which
 * edits the grid only while the panel is showing. The model's pattern comes back through
 * sequencesChanged. It reloads every control without notifications, so a reload never applies the
 * factory again.
 */
#include "sidebar/FactoryComponent.h"

#include "AppModel.h"

namespace vantor
{
namespace
{
    // The content is 460 tall: nine rows of 50 (grain, two flips, two steppers, two mirrors,
    // shuffle, reset) plus the 10-pixel gap before Reset Grid.
    constexpr int contentWidth = 200;
    constexpr int contentHeight = 460;
    constexpr int rowHeight = 50;
    constexpr int gapBeforeReset = 10;

    juce::String moduloText (double value)
    {
        // A modulo of 1, the slider's minimum, reads "OFF"; 3.0 reads "3".
        return value == 1.0 ? juce::String ("OFF") : juce::String ((int) value);
    }
}

FactoryComponent::FactoryComponent()
{
    // Item ids start at 1, so ids 1 to 5 stand for these grains in this order, and getSettings
    // stores that id as the grain.
    grainBox.addItemList ({ "Horizontal", "Vertical", "Row", "Column", "Random" }, 1);
    grainBox.setJustificationType (juce::Justification::centred);
    // Arrives after construction, when the panel is not showing: it only refreshes the labels.
    grainBox.setSelectedId (1, juce::sendNotificationAsync);
    grainBox.onChange = [this] { applyFactory(); };
    grainBox.setLookAndFeel (&labelLookAndFeel);
    content.addAndMakeVisible (grainBox);

    addSwitch (flipXButton);
    addSwitch (flipYButton);
    addStepper (blockSlider, blockLabel, blockValueLabel);
    addStepper (moduloSlider, moduloLabel, moduloValueLabel);
    addSwitch (mirrorXButton);
    addSwitch (mirrorYButton);
    addSwitch (shuffleButton);

    // Reset Grid does not go through applyFactory: it resets the grid's borders instead of
    // applying the controls' pattern.
    resetGridButton.onClick = [this]
    {
        if (model != nullptr)
            model->grid.resetBorders();
    };
    content.addAndMakeVisible (resetGridButton);

    // The width is fixed at 200 and the height starts at 0; the list then fits its height to the
    // drawer holding the content.
    setSize (contentWidth, 0);
    getDrawer().setSpacing (0);
    content.setSize (contentWidth, contentHeight);
    setItems ({ &content });
    layoutContent();
}

// Clears every look-and-feel the constructor set, so no control still points at one when the
// members are destroyed.
FactoryComponent::~FactoryComponent()
{
    for (auto* component : std::initializer_list<juce::Component*> { &grainBox, &blockSlider, &moduloSlider, &blockLabel,
                                                                      &moduloLabel, &blockValueLabel, &moduloValueLabel })
        component->setLookAndFeel (nullptr);
}

void FactoryComponent::addSwitch (juce::TextButton& button)
{
    // Toggling buttons: their toggle state is what getSettings reads.
    button.setClickingTogglesState (true);
    button.onClick = [this] { applyFactory(); };
    content.addAndMakeVisible (button);
}

void FactoryComponent::addStepper (juce::Slider& slider, juce::Label& label, juce::Label& valueLabel)
{
    // The range 1 to 8 holds only until sequencesChanged sets ranges taken from the data.
    slider.setRange (1.0, 8.0, 1.0);
    slider.setValue (1.0, juce::dontSendNotification);
    slider.setSliderStyle (juce::Slider::IncDecButtons);
    slider.onValueChange = [this] { applyFactory(); };
    slider.setLookAndFeel (&sliderLookAndFeel);
    slider.setTextBoxIsEditable (false);
    // The value label beside the stepper shows the value; a text box of the slider's own would
    // show it again and squeeze the buttons.
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    content.addAndMakeVisible (slider);

    valueLabel.setJustificationType (juce::Justification::centredRight);
    for (auto* text : { &valueLabel, &label })
    {
        text->setLookAndFeel (&labelLookAndFeel);
        content.addAndMakeVisible (*text);
    }
}

void FactoryComponent::layoutContent()
{
    // Placed once for the content's fixed size: a wider list does not move the controls.
    auto area = content.getLocalBounds();
    // Each row is 50 tall, or whatever height is left, so a row past the bottom gets zero height.
    const auto nextRow = [&area] { return area.removeFromTop (juce::jmin (rowHeight, area.getHeight())); };
    const int width = area.getWidth();

    grainBox.setBounds (nextRow());
    flipXButton.setBounds (nextRow());
    flipYButton.setBounds (nextRow());

    // In each stepper row the label spans x 12 to 80 and the value label 80 to 128. The stepper
    // runs from 130 to the edge, which at width 200 leaves it 70 wide.
    for (auto [label, valueLabel, slider] : { std::make_tuple (&blockLabel, &blockValueLabel, &blockSlider),
                                               std::make_tuple (&moduloLabel, &moduloValueLabel, &moduloSlider) })
    {
        const auto row = nextRow();
        label->setBounds (12, row.getY(), juce::jmin (width, 80) - 12, row.getHeight());
        valueLabel->setBounds (80, row.getY(), juce::jmin (width - 80, 50) - 2, row.getHeight());
        slider->setBounds (130, row.getY(), width - 130, row.getHeight());
    }

    mirrorXButton.setBounds (nextRow());
    mirrorYButton.setBounds (nextRow());
    shuffleButton.setBounds (nextRow());
    // The gap is clamped like a row, so it never removes more than remains.
    area.removeFromTop (juce::jmin (gapBeforeReset, area.getHeight()));
    resetGridButton.setBounds (nextRow());
}

PatternSettings FactoryComponent::getSettings() const
{
    PatternSettings settings;
    // The combo's item id, 1 to 5, or 0 when nothing is selected.
    settings.grain = grainBox.getSelectedId();
    settings.flipX = flipXButton.getToggleState();
    settings.flipY = flipYButton.getToggleState();
    settings.repeat = (int) moduloSlider.getValue();
    settings.block = (int) blockSlider.getValue();
    settings.mirrorX = mirrorXButton.getToggleState();
    settings.mirrorY = mirrorYButton.getToggleState();
    settings.random = shuffleButton.getToggleState();
    return settings;
}

void FactoryComponent::applyFactory()
{
    // While the panel is hidden a change only refreshes the labels; the constructor's queued
    // selection takes this path.
    if (isShowing() && model != nullptr)
        model->grid.applyFactory (getSettings());

    refreshValueLabels();
}

void FactoryComponent::refreshValueLabels()
{
    blockValueLabel.setText (juce::String ((int) blockSlider.getValue()), juce::dontSendNotification);
    moduloValueLabel.setText (moduloText (moduloSlider.getValue()), juce::dontSendNotification);
}

void FactoryComponent::sequencesChanged()
{
    if (model == nullptr)
        return;

    // Every control is set with dontSendNotification, so reloading never calls applyFactory.
    const auto pattern = model->grid.getPattern();
    grainBox.setSelectedId (pattern.grain, juce::dontSendNotification);
    flipXButton.setToggleState (pattern.flipX, juce::dontSendNotification);
    flipYButton.setToggleState (pattern.flipY, juce::dontSendNotification);

    const auto visibleSlices = (int) model->views.getSharedVisibleSlices()->size();
    // Block can group up to all visible slices. With none visible, jmax keeps the range 1 to 1
    // instead of 1 to 0.
    blockSlider.setRange (1.0, juce::jmax (visibleSlices, 1), 1.0);
    // The range is set before the value, so the stored block is clamped into the new range.
    blockSlider.setValue (pattern.block, juce::dontSendNotification);

    const int steps = model->grid.getStepCountFor (pattern);
    // Modulo runs up to one less than the pattern's step count. Ten steps give 1 to 9; one or two
    // steps leave only 1, which reads OFF.
    moduloSlider.setRange (1.0, juce::jmax (steps - 1, 1), 1.0);
    moduloSlider.setValue (pattern.repeat, juce::dontSendNotification);
    refreshValueLabels();

    mirrorXButton.setToggleState (pattern.mirrorX, juce::dontSendNotification);
    mirrorYButton.setToggleState (pattern.mirrorY, juce::dontSendNotification);
    shuffleButton.setToggleState (pattern.random, juce::dontSendNotification);
}
} // namespace vantor
