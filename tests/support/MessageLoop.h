#pragma once

#include <functional>

/** Runs JUCE's message loop (timers, async calls) until `done` answers true or `timeoutMs` has
    passed; whether `done` answered true. */
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs);

/** Runs JUCE's message loop for this long. */
void pumpMessagesFor (int milliseconds);
