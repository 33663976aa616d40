#include "shell/VantorApplication.h"

#include "lookandfeel/Palette.h"
#include "shell/MainContentComponent.h"
#include "store/HeapTuning.h"

namespace vantor
{
VantorApplication::MainWindow::MainWindow (const juce::String& name, juce::Colour background, int buttons)
    : juce::DocumentWindow (name, background, buttons, true)
{
}

void VantorApplication::MainWindow::closeButtonPressed()
{
    // The close button, Ctrl+Q and the system's own request all leave through one door.
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

void VantorApplication::systemRequestedQuit()
{
    if (auto* content = mainWindow != nullptr ? dynamic_cast<MainContentComponent*> (mainWindow->getContentComponent()) : nullptr)
        content->quit();
    else
        quit();
}

void VantorApplication::initialise (const juce::String&)
{
    HeapTuning::mergeFreedBlocksAtOnce();

   #if JUCE_WINDOWS
    vBlankFallback = std::make_unique<VBlankFallback>();
   #endif

    auto window = std::make_unique<MainWindow> (getApplicationName(), Palette::windowBackgroundColour,
                                                juce::DocumentWindow::allButtons);
    window->setUsingNativeTitleBar (true);
    window->setContentOwned (new MainContentComponent(), true);

    // By now the content has made its own look and feel the default, so that is the one asked.
    window->getLookAndFeel().setUsingNativeAlertWindows (true);

    window->centreWithSize (window->getWidth(), window->getHeight());
    window->setResizable (true, true);
    window->setVisible (true);
    window->setFullScreen (true);
    mainWindow = std::move (window);
}

void VantorApplication::shutdown()
{
    // Its native window goes at once: what follows (a setup still being parsed must end its
    // parse first) is nothing the user should wait in front of.
    if (mainWindow != nullptr)
        mainWindow->removeFromDesktop();
    mainWindow.reset();
   #if JUCE_WINDOWS
    vBlankFallback.reset();
   #endif
}
} // namespace vantor
