#include "XdoTool.h"

namespace
{
    // Without --sync, which waits for a movement that never comes when the pointer is there
    // already; the server keeps the events of one xdotool call in order anyway.
    juce::StringArray moveTo (juce::Point<int> position)
    {
        return { "mousemove", juce::String (position.x), juce::String (position.y) };
    }
}

bool XdoTool::run (const juce::StringArray& arguments)
{
    juce::StringArray command { "xdotool" };
    command.addArray (arguments);

    juce::ChildProcess process;
    if (! process.start (command, 0))
        return false;
    return process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}

bool XdoTool::isFocused (unsigned long window)
{
    juce::ChildProcess process;
    if (! process.start (juce::StringArray { "xdotool", "getwindowfocus" }, juce::ChildProcess::wantStdOut))
        return false;
    return process.readAllProcessOutput().trim() == juce::String (static_cast<juce::int64> (window));
}

bool XdoTool::key (const juce::String& combination)
{
    return run ({ "key", "--delay", "20", combination });
}

bool XdoTool::click (juce::Point<int> position)
{
    auto arguments = moveTo (position);
    arguments.addArray ({ "click", "1" });
    return run (arguments);
}

bool XdoTool::clickEach (const juce::Array<juce::Point<int>>& positions, int pauseMs)
{
    juce::StringArray arguments;
    for (const auto& position : positions)
    {
        arguments.addArray (moveTo (position));
        arguments.addArray ({ "click", "1", "sleep", juce::String (pauseMs / 1000.0, 3) });
    }
    return run (arguments);
}

bool XdoTool::drag (const juce::Array<juce::Point<int>>& path)
{
    if (path.isEmpty())
        return false;

    auto arguments = moveTo (path.getFirst());
    arguments.addArray ({ "mousedown", "1" });

    // Intermediate positions every few pixels, so the program sees the pointer cross every
    // shape on the way as a hand-held mouse would show it.
    for (int i = 1; i < path.size(); ++i)
    {
        const auto from = path[i - 1].toFloat(), to = path[i].toFloat();
        const auto steps = juce::jmax (1, juce::roundToInt (from.getDistanceFrom (to) / 8.0f));
        for (int step = 1; step <= steps; ++step)
            arguments.addArray (moveTo ((from + (to - from) * (static_cast<float> (step) / static_cast<float> (steps))).roundToInt()));
    }

    arguments.addArray ({ "mouseup", "1" });
    return run (arguments);
}
