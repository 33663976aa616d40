// JUCE declares its X window system (and Xlib's names with it) only where this is set before
// its header is first included; it stays in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "shell/XEventQueueWatch.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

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
    if (display == nullptr)
        return;

    auto& x = *juce::X11Symbols::getInstance();
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        if (x.xEventsQueued (display, QueuedAlready) == 0)
            return;
    }

    // JUCE's handler of the display's socket takes every event Xlib holds, queued or still on
    // the socket. Waking it with an event of our own sent through the server is not enough:
    // any call that reads from the server before the loop looks at the socket strands that
    // event too, and on a loaded machine that happened often enough to leave the queue
    // waiting for good.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x.xConnectionNumber (display));
}
} // namespace vantor
