#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** Keeps the program's windows repainting where the display cannot report its vertical blank.

    On Windows JUCE collects every repaint request and hands them to the system only when a
    thread waiting on the display's vertical blank (DXGI) wakes up. Where that wait is not
    available (Wine, some virtual and remote displays) the thread never wakes, and a window
    shows nothing new after its first paint. When the display cannot wait, this timer hands the
    pending repaints on at the display's usual rate instead; elsewhere it stays idle and JUCE
    paints as it always does. Message thread only. */
class VBlankFallback : private juce::Timer
{
public:
    VBlankFallback();
    ~VBlankFallback() override;

    /** Whether the timer stands in for the vertical blank. */
    bool isActive() const { return isTimerRunning(); }

private:
    static constexpr int frameIntervalMs = 16;

    /** Whether the primary display's output answers a wait for its vertical blank. */
    static bool displayWaitsForVBlank();

    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (VBlankFallback)
};
} // namespace vantor
