#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** Keeps X events from waiting unhandled in Xlib's queue (Linux).

    JUCE handles X events when the display connection's socket has data to read. A call that
    waits for the X server's answer outside that handler reads every event that has arrived
    meanwhile into Xlib's queue and leaves the socket empty, so those events wait until another
    one happens to arrive. JUCE makes such calls from timers and while a window closes (removing
    a window syncs with the server, focusing one asks who has the focus): a close request or a
    key that came while a dialog was closing waited, in an idle program for ever, until the
    mouse moved.

    This timer looks at the length of Xlib's queue a few times a second (a counter, no call to
    the server) and, when events wait there, runs JUCE's handler of the socket itself, which
    handles everything queued. Message thread only. */
class XEventQueueWatch : private juce::Timer
{
public:
    /** How long a stranded event may wait at most. */
    static constexpr int intervalMs = 50;

    XEventQueueWatch();
    ~XEventQueueWatch() override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (XEventQueueWatch)
};
} // namespace vantor
