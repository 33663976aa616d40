/*
 * Routes a quit request to VantorApplication::userRequestedQuit; with no such instance running,
 * nothing happens.
 */
#include "shell/QuitCommand.h"

#include "shell/VantorApplication.h"

namespace vantor
{
void QuitCommand::perform()
{
    if (auto* program = dynamic_cast<VantorApplication*> (juce::JUCEApplicationBase::getInstance()))
        program->userRequestedQuit();
}
} // namespace vantor
