/*
 * Passes the four file buttons, in their listed order, to the matching actions of the application
 * model. Presses made before a model is set do nothing.
 */
#include "sidebar/FileMenuComponent.h"

#include "AppModel.h"

namespace vantor
{
FileMenuComponent::FileMenuComponent() : ButtonMenuComponent ({ "New", "Load", "Save As...", "Relink" }, 135)
{
}

void FileMenuComponent::runAction (int index)
{
    if (model == nullptr)
        return;

    switch (index)
    {
        case 0: model->newDocument(); break;
        case 1: model->load(); break;
        case 2: model->saveAs(); break;
        case 3: model->relinkOutputSetup(); break;
        default: break;
    }
}
} // namespace vantor
