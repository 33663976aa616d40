#pragma once

#include "TemporaryHome.h"

/** The home of a whole test program: a temporary one that the program's main makes before
    anything asks for a user folder, and removes when main returns.

    A developer runs the tests in their own account, where Documents may hold the show they are
    working on: tests that started the plugins' file watchers, wrote settings or listed the
    Arena folder without a TemporaryHome of their own would read that show or change it. Inside
    this home they find an empty one. A test that needs a fresh home still makes a TemporaryHome,
    which takes over from this one for its lifetime.

    On Linux the XDG base folders point into this home as well (the cache folder named, the
    others cleared), so that the caches and settings of the libraries the tests load (GLib's,
    Mesa's) land here rather than where the account keeps them. Programs the tests start
    inherit it. */
class ProcessHome
{
public:
    ProcessHome();

private:
    TemporaryHome home;

    JUCE_DECLARE_NON_COPYABLE (ProcessHome)
};
