#include "ProcessHome.h"

#include <cstdlib>

ProcessHome::ProcessHome()
{
#if ! JUCE_WINDOWS
    // Where unset, each of these falls back to its folder under HOME.
    for (auto* variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
        unsetenv (variable);
#endif
}
