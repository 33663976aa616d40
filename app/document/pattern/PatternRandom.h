#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** The pattern factory's random numbers: a linear congruential generator with a 32-bit state,
    state = state * 214013 + 2531011, yielding (state >> 16) & 0x7FFF (0 to 32767).

    The program draws from one shared generator that starts at 1 and is never reseeded, so the
    first shuffles of a run always come out the same. It is ours rather than the C library's
    rand, whose sequence differs between platforms and whose state any library may advance. */
class PatternRandom
{
public:
    explicit PatternRandom (juce::uint32 initialState = 1) noexcept : state (initialState) {}

    /** Advances the state and returns the next value, 0 to 32767. */
    int next() noexcept
    {
        state = state * 214013u + 2531011u;
        return static_cast<int> ((state >> 16) & 0x7FFFu);
    }

    juce::uint32 getState() const noexcept { return state; }

    /** The generator every generation of the program draws from (message thread only). */
    static PatternRandom& getShared() noexcept;

private:
    juce::uint32 state;
};
} // namespace vantor
