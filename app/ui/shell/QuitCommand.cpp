#include "shell/QuitCommand.h"

namespace vantor
{
void QuitCommand::perform()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}
} // namespace vantor
