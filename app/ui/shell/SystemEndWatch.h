#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vantor
{
/** Calls onEndRequested on the message thread when the system ends the program, so that it
    writes what it holds and goes as a quit does, instead of dying where it stands.

    Linux: SIGTERM (a logout or a shutdown) and SIGHUP (the terminal or the session went away).
    Their handler only writes a byte into a pipe, all a signal handler may safely do; the
    message loop watches the pipe's other end. While a watch lives the two signals no longer end
    the process by themselves; once it is gone they do again.

    Windows: the end of the session. JUCE passes on the question before it (WM_QUERYENDSESSION,
    as systemRequestedQuit) but not the end itself (WM_ENDSESSION), after whose answer the
    system may end the process at once, before a quit has reached shutdown. A hidden window of
    the watch hears the end and calls onEndRequested before it answers.

    One watch at a time. Message thread only. */
class SystemEndWatch
{
public:
    explicit SystemEndWatch (std::function<void()> onEndRequested);
    ~SystemEndWatch();

private:
    struct Native;

    std::function<void()> onEndRequested;
    std::unique_ptr<Native> native;

    JUCE_DECLARE_NON_COPYABLE (SystemEndWatch)
};
} // namespace vantor
