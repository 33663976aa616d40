#pragma once

#include "canvas/ZoomControlComponent.h"
#include "lookandfeel/BoldLabelLookAndFeel.h"
#include "model/UpdateableComponent.h"
#include "sequencer/Seperator.h"
#include "widgets/SvgButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The bar across the top of the main window: the zoom group (typed percentage, fit, pan
    mode), a separator, the open document's name and an orange "save" mark shown while the
    document has unsaved changes. It turns the zoom group's requests into changes of the model's
    zoom state and shows the model's zoom and saved state. */
class ToolbarComponent : public juce::Component, public UpdateableComponent
{
public:
    ToolbarComponent();
    ~ToolbarComponent() override;

    void zoomChanged() override;
    void savedStateChanged (const juce::String& documentName, bool isSaved) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /** Twice the name's width in the label's own font: room for the bold rendering. */
    int nameWidth() const;
    void placeSaveIcon();

    ZoomControlComponent zoomControl;
    BoldLabelLookAndFeel labelLookAndFeel;
    juce::Label documentNameLabel;
    SvgButton saveIcon;
    Seperator separator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolbarComponent)
};
} // namespace vantor
