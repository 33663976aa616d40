#include "shell/MainContentComponent.h"

namespace vantor
{
MainContentComponent::MainContentComponent()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        setSize (display->userArea.getWidth(), display->userArea.getHeight());
    else
        setSize (1280, 800);
}
} // namespace vantor
