#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <utility>

namespace vantor
{
/** Calls a function once on the message thread after a delay. Unlike a free-standing delayed
    call it belongs to its owner: destroying it first cancels the call, so the function may use
    the owner freely. */
class OneShotTimer : private juce::Timer
{
public:
    OneShotTimer() = default;
    ~OneShotTimer() override { stopTimer(); }

    /** Replaces any call still due. */
    void start (int delayMs, std::function<void()> call)
    {
        callback = std::move (call);
        startTimer (delayMs);
    }

private:
    void timerCallback() override
    {
        stopTimer();
        if (auto call = std::exchange (callback, nullptr))
            call();
    }

    std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE (OneShotTimer)
};
} // namespace vantor
