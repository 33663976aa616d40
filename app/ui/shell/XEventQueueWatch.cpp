// JUCE declares its X window system (and Xlib's names with it) only where this is set before
// its header is first included; it stays in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "shell/XEventQueueWatch.h"

namespace vantor
{
XEventQueueWatch::XEventQueueWatch()
{
    startTimer (intervalMs);
}

XEventQueueWatch::~XEventQueueWatch()
{
    stopTimer();
}

void XEventQueueWatch::timerCallback()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || juce::ComponentPeer::getNumPeers() == 0)
        return;

    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // Events that came in with the data JUCE is about to read are queued as well: one more
    // event for them costs nothing.
    if (x.xEventsQueued (display, QueuedAlready) == 0)
        return;

    if (wakeType == 0)
        wakeType = x.xInternAtom (display, "VANTOR_WAKE", False);

    // A client message of a type JUCE does not know, which it drops once it has read it. Sent
    // without an event mask, it goes to the window's own client: this program.
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = reinterpret_cast<::Window> (juce::ComponentPeer::getPeer (0)->getNativeHandle());
    wake.xclient.message_type = wakeType;
    wake.xclient.format = 32;
    x.xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    x.xFlush (display);
}
} // namespace vantor
