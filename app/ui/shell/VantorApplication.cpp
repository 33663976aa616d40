#include "shell/VantorApplication.h"

#include "shell/MainContentComponent.h"

namespace vantor
{
VantorApplication::MainWindow::MainWindow (const juce::String& name, juce::Colour background, int buttons)
    : juce::DocumentWindow (name, background, buttons, true)
{
}

void VantorApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

void VantorApplication::initialise (const juce::String&)
{
    auto window = std::make_unique<MainWindow> (getApplicationName(), juce::Colours::black,
                                                juce::DocumentWindow::allButtons);
    window->setUsingNativeTitleBar (true);
    window->setContentOwned (new MainContentComponent(), true);
    window->centreWithSize (window->getWidth(), window->getHeight());
    window->setResizable (true, true);
    window->setVisible (true);
    window->setFullScreen (true);
    mainWindow = std::move (window);
}

void VantorApplication::shutdown()
{
    mainWindow.reset();
}
} // namespace vantor
