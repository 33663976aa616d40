#include "shell/MainContentComponent.h"

#include "shell/AppUiBehaviour.h"

namespace vantor
{
MainContentComponent::MainContentComponent()
{
    appModel = std::make_unique<AppModel> (AppEnvironment { std::make_shared<AppUiBehaviour>() });
    appModel->addUpdateableComponent (this);

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        setSize (display->userArea.getWidth(), display->userArea.getHeight());
    else
        setSize (1280, 800);

    appModel->initialiseDocument();
    appModel->sequences.skipToSequence (0);
}
} // namespace vantor
