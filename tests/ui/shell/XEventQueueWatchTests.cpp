// An X event that a wait for the server read into Xlib's queue, outside JUCE's handler of the
// display's socket, as JUCE's own timers and closing windows do: it must still reach its window.

#include "MessageLoop.h"

#include <gtest/gtest.h>

// Xlib's names come last: its macros (Success, None, Bool...) would rename names in the headers
// above.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "shell/XEventQueueWatch.h"

namespace
{
/** A window that counts how often it is painted. */
class PaintCountingWindow : public juce::Component
{
public:
    PaintCountingWindow()
    {
        setSize (200, 150);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colours::darkblue);
    }

    int paints = 0;
};

/** Asks the server to send the window an Expose event, then waits for the server's answer to
    another request, as JUCE's timers do: the wait reads the Expose into Xlib's queue. */
void strandExposeEvent (::Display* display, ::Window window)
{
    auto& x = *juce::X11Symbols::getInstance();
    XEvent expose {};
    expose.xexpose.type = Expose;
    expose.xexpose.window = window;
    expose.xexpose.width = 10;
    expose.xexpose.height = 10;
    x.xSendEvent (display, window, False, NoEventMask, &expose);
    x.xSync (display, False);
}

int queuedEvents (::Display* display)
{
    return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
}
} // namespace

TEST (XEventQueueWatch, AnEventLeftInXlibsQueueStillReachesItsWindow)
{
    PaintCountingWindow window;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return window.paints > 0; }, 5000)) << "the window never showed";
    // Whatever the showing brought has arrived and been handled.
    pumpMessagesFor (300);

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto painted = window.paints;
    strandExposeEvent (display, reinterpret_cast<::Window> (window.getPeer()->getNativeHandle()));
    ASSERT_GT (queuedEvents (display), 0);

    // JUCE alone hears of it only when something else arrives on the socket.
    pumpMessagesFor (300);
    ASSERT_EQ (window.paints, painted) << "JUCE handled the queued event by itself: the watch may not be needed any more";

    const vantor::XEventQueueWatch watch;
    EXPECT_TRUE (pumpMessagesUntil ([&] { return window.paints > painted; }, 100 * vantor::XEventQueueWatch::intervalMs));
    EXPECT_EQ (queuedEvents (display), 0);
}
