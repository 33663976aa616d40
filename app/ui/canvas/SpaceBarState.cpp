#include "canvas/SpaceBarState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace vantor
{
#if JUCE_WINDOWS
bool SpaceBarState::isDown()
{
    // The layout tells which virtual key types a space; a layout without one leaves the
    // standard space key (32).
    constexpr int standardSpaceKey = 32;
    const auto scan = VkKeyScanW (L' ');
    const auto virtualKey = scan == -1 ? standardSpaceKey : (scan & 0xff);

    // The high bit of the state says the key is down at this moment.
    return (GetAsyncKeyState (virtualKey) & 0x8000) != 0;
}
#else
bool SpaceBarState::isDown()
{
    return juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey);
}
#endif
} // namespace vantor
