#include "ProcessHome.h"

#include <cstdlib>

ProcessHome::ProcessHome()
{
#if ! JUCE_WINDOWS
    // Where unset, each of these falls back to its folder under HOME...
    for (auto* variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME" })
        unsetenv (variable);
    // ...but Mesa, lacking a cache folder, asks the user database for the account's home and
    // keeps its shader cache there, whatever HOME says.
    setenv ("XDG_CACHE_HOME", home.getHome().getChildFile (".cache").getFullPathName().toRawUTF8(), 1);
#endif
}
