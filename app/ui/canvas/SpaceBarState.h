#pragma once

namespace vantor
{
/** Whether the space bar is held down right now, asked of the system rather than followed
    through key events: the canvas pans while it is held, and a key event can be missed when
    the press began in another window or the focus moved meanwhile. */
class SpaceBarState
{
public:
    static bool isDown();

private:
    SpaceBarState() = delete;
};
} // namespace vantor
