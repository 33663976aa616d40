/*
 * Turns the system's end requests into a call of onEndRequested on the message thread, through a
 * platform-specific Native built right after the callback. On Windows, Native registers a window
 * class and creates a hidden popup window whose user data points at the callback. The window
 * procedure calls it when a session end goes ahead. Elsewhere, Native opens a non-blocking pipe
 * and has the message loop watch its read end. Signal handlers write one byte to the write end.
 */
#include "shell/SystemEndWatch.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <atomic>
 #include <cerrno>
 #include <csignal>
 #include <fcntl.h>
 #include <iterator>
 #include <unistd.h>
#endif

namespace vantor
{
#if JUCE_WINDOWS
namespace
{
    const wchar_t* const windowClassName = L"VantorSystemEndWatch";

    HINSTANCE getModule()
    {
        return static_cast<HINSTANCE> (juce::Process::getCurrentModuleInstanceHandle());
    }

    // The callback pointer is set only after CreateWindowExW returns, so messages sent during
    // creation read a null user data and only reach DefWindowProcW.
    LRESULT CALLBACK handleWindowMessage (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // A false wParam says the end was called off: the program goes on.
        if (message == WM_ENDSESSION && wParam != FALSE)
            if (auto* onEnd = reinterpret_cast<std::function<void()>*> (GetWindowLongPtrW (window, GWLP_USERDATA)))
                (*onEnd)();
        return DefWindowProcW (window, message, wParam, lParam);
    }
}

struct SystemEndWatch::Native
{
    explicit Native (std::function<void()>& onEnd)
    {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof (windowClass);
        windowClass.lpfnWndProc = handleWindowMessage;
        windowClass.hInstance = getModule();
        windowClass.lpszClassName = windowClassName;
        if (RegisterClassExW (&windowClass) == 0)
            return;

        // Top-level and never shown: a message-only window would not hear the session end.
        window = CreateWindowExW (0, windowClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, getModule(), nullptr);
        if (window != nullptr)
            SetWindowLongPtrW (window, GWLP_USERDATA, reinterpret_cast<LONG_PTR> (&onEnd));
    }

    ~Native()
    {
        if (window != nullptr)
            DestroyWindow (window);
        UnregisterClassW (windowClassName, getModule());
    }

    HWND window = nullptr;
};
#else
namespace
{
    constexpr int endSignals[] { SIGTERM, SIGHUP };

    // All the handler touches: the pipe's end it writes to.
    std::atomic<int> requestPipe { -1 };
    static_assert (std::atomic<int>::is_always_lock_free, "a signal handler may only use lock-free atomics");

    // Saves and restores errno so the interrupted code still sees its own error. On a full pipe
    // the non-blocking write fails instead of blocking, and the byte already waiting still brings
    // the request.
    void writeEndRequest (int)
    {
        const auto savedErrno = errno;
        const char request = 1;
        [[maybe_unused]] const auto written = ::write (requestPipe.load(), &request, 1);
        errno = savedErrno;
    }
}

struct SystemEndWatch::Native
{
    explicit Native (std::function<void()>& onEnd)
    {
        // Without the pipe the signals go on ending the process at once.
        if (pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        requestPipe = ends[1];
        juce::LinuxEventLoop::registerFdCallback (ends[0], [&onEnd] (int fd)
        {
            char requests[16];
            // Drains every waiting byte, so several signals before the loop wakes end in one call
            // of onEnd.
            while (::read (fd, requests, sizeof (requests)) > 0)
                ;
            onEnd();
        });

        struct sigaction action {};
        action.sa_handler = writeEndRequest;
        sigemptyset (&action.sa_mask);
        // Interrupted system calls resume rather than failing with EINTR.
        action.sa_flags = SA_RESTART;
        for (size_t i = 0; i < std::size (endSignals); ++i)
        {
            sigaction (endSignals[i], nullptr, &previous[i]);
            // A signal the program was started to ignore (nohup) stays ignored.
            if (previous[i].sa_handler != SIG_IGN)
                sigaction (endSignals[i], &action, nullptr);
        }
    }

    ~Native()
    {
        if (ends[0] < 0)
            return;
        for (size_t i = 0; i < std::size (endSignals); ++i)
            sigaction (endSignals[i], &previous[i], nullptr);
        // Runs after the old handlers are back, so no handler of this watch writes while the pipe
        // closes; a late write meets -1 and fails.
        requestPipe = -1;
        juce::LinuxEventLoop::unregisterFdCallback (ends[0]);
        close (ends[0]);
        close (ends[1]);
    }

    int ends[2] { -1, -1 };
    struct sigaction previous[std::size (endSignals)] {};
};
#endif

// onEndRequested is declared before native, so it is built first and destroyed last; the reference
// Native holds stays valid for its whole life.
SystemEndWatch::SystemEndWatch (std::function<void()> callback)
    : onEndRequested (std::move (callback)),
      native (std::make_unique<Native> (onEndRequested))
{
}

SystemEndWatch::~SystemEndWatch() = default;
} // namespace vantor
