#include "shell/MainContentComponent.h"

#include "EmbeddedPluginArchive.h"
#include "shell/AppUiBehaviour.h"

namespace vantor
{
MainContentComponent::MainContentComponent()
{
    AppEnvironment environment;
    environment.ui = std::make_shared<AppUiBehaviour>();
    environment.plugins = getEmbeddedPluginArchive();
    appModel = std::make_unique<AppModel> (std::move (environment));
    appModel->addUpdateableComponent (this);

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        setSize (display->userArea.getWidth(), display->userArea.getHeight());
    else
        setSize (1280, 800);

    appModel->initialiseDocument();
    appModel->sequences.skipToSequence (0);
}
} // namespace vantor
