// The model's records share names with Xlib's (Screen above all), which EGL's headers pull in:
// both must compile side by side, as in tools and tests that drive a display.
#include <gtest/gtest.h>

#include "setup/Screen.h"

#include <X11/Xlib.h>

TEST (XlibNames, TheModelsScreenLivesBesideXlibsScreen)
{
    vantor::Screen screen;
    screen.name = "Front";
    EXPECT_EQ (screen.name, "Front");
    EXPECT_GT (sizeof (::Screen), 0u);
}
