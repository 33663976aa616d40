#include "shell/VantorApplication.h"

#include "lookandfeel/Palette.h"
#include "shell/MainContentComponent.h"
#include "shell/QuitCommand.h"
#include "store/HeapTuning.h"

namespace vantor
{
VantorApplication::MainWindow::MainWindow (const juce::String& name, juce::Colour background, int buttons)
    : juce::DocumentWindow (name, background, buttons, false)
{
}

void VantorApplication::MainWindow::fitFrameInside()
{
    // The content asks for the whole user area, so with the native frame around it the window
    // would reach past the screen: its title bar above the top edge whenever it is not
    // maximised, where nobody can grab it. The frame comes off the content instead. (Where the
    // frame is not known before the window is shown, as on X11, nothing changes.)
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            setBounds (frame->subtractedFrom (getBounds()));
}

void VantorApplication::MainWindow::closeButtonPressed()
{
    // The close button and Ctrl+Q leave through one door.
    QuitCommand::perform();
}

void VantorApplication::MainWindow::focusGained (FocusChangeType)
{
    // The window takes the focus itself whenever the system gives it back and JUCE remembers
    // no component inside it to return it to: after a dialog or a file chooser closed, the
    // focus had moved into that window before this one heard it had lost it. Keys would then
    // stop at the window, short of the keyboard map, until a click. This happens in the same
    // turn that hands the window its focus, so a key that follows at once finds the content.
    if (auto* content = getContentComponent(); content != nullptr && content->isShowing())
        content->grabKeyboardFocus();
}

bool VantorApplication::MainWindow::keyPressed (const juce::KeyPress& key)
{
    // A key stops at the window itself only while no component in it has the focus: a chooser
    // or a dialog that had it has just closed, and the system hands the window keys before the
    // content has taken the focus back. A user who types on at once means them for the show
    // all the same; the content's map takes them, and the focus with them.
    if (auto* content = getContentComponent(); content != nullptr && content->isShowing())
        return content->keyPressed (key);

    return false;
}

void VantorApplication::systemRequestedQuit()
{
    if (auto* content = getContent())
        content->quitWithoutAsking();
    else
        quit();
}

void VantorApplication::userRequestedQuit()
{
    if (auto* content = getContent())
        content->quit();
    else
        quit();
}

MainContentComponent* VantorApplication::getContent() const
{
    return mainWindow != nullptr ? dynamic_cast<MainContentComponent*> (mainWindow->getContentComponent()) : nullptr;
}

void VantorApplication::initialise (const juce::String&)
{
    HeapTuning::mergeFreedBlocksAtOnce();

    // First of all: an end asked for while the show is read takes effect once it is in use.
    systemEndWatch = std::make_unique<SystemEndWatch> ([this] { systemRequestedQuit(); });

   #if JUCE_WINDOWS
    vBlankFallback = std::make_unique<VBlankFallback>();
   #else
    xEventQueueWatch = std::make_unique<XEventQueueWatch>();
   #endif

    auto window = std::make_unique<MainWindow> (getApplicationName(), Palette::windowBackgroundColour,
                                                juce::DocumentWindow::allButtons);
    window->setUsingNativeTitleBar (true);
    window->setContentOwned (new MainContentComponent(), true);

    // By now the content has made its own look and feel the default, so that is the one asked.
    window->getLookAndFeel().setUsingNativeAlertWindows (true);

    window->centreWithSize (window->getWidth(), window->getHeight());
    window->setResizable (true, true);

    // The native window is made only now, with its content built and its style final. Made
    // earlier, JUCE would make it again at every change of style (title bar, resizing), and
    // each time bring it to the front: an empty window that answers nothing would stand on
    // the screen while the show is read.
    window->addToDesktop();
    window->fitFrameInside(); // after setResizable: a resizable window's frame is thicker

   #if JUCE_WINDOWS
    // Maximised before it is first shown, then brought to the front. Where no window manager
    // carries the maximising out (Wine on a bare X display), the window keeps the size it was
    // shown with. Maximised only after it was shown, it counts as restored again at its next
    // move and goes back to its restored place; maximised first, it stays maximised, and the
    // move to the front lets its content take the size that is really shown. fitFrameInside
    // keeps that size, with the frame around it, on the screen.
    window->setFullScreen (true);
    window->setVisible (true);
    window->toFront (true);
   #else
    window->setVisible (true);
    window->setFullScreen (true);
   #endif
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
   #else
    xEventQueueWatch.reset();
   #endif
    // Last: an end asked for while the show is written does not cut the writing short.
    systemEndWatch.reset();
}
} // namespace vantor
