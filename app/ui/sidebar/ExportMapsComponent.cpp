/*
 * Passes each of the two export buttons to the panel's exporter, along with the model's screens
 * and active view. Presses made before a model is set do nothing.
 */
#include "sidebar/ExportMapsComponent.h"

#include "AppModel.h"

namespace vantor
{
ExportMapsComponent::ExportMapsComponent() : ButtonMenuComponent ({ "Input Map", "Output Map(s)" }, 200)
{
}

void ExportMapsComponent::runAction (int index)
{
    if (model == nullptr)
        return;

    auto& screens = model->screens;
    const auto view = model->views.getActiveView();

    // Index 0 is "Input Map" and 1 is "Output Map(s)", in the constructor's order. Only the input
    // map also needs the output setup file and the composition size.
    if (index == 0)
        exporter.exportInputMap (model->getUiBehaviour(), screens.getOutputSetupFile(), screens.getScreens(),
                                 screens.getCompositionSize(), view);
    else if (index == 1)
        exporter.exportOutputMaps (model->getUiBehaviour(), screens.getScreens(), view);
}
} // namespace vantor
