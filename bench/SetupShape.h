#pragma once

#include "LargeSetupHome.h"
#include "SliceCountArgument.h"

#include <string>

namespace vantor
{
/** How a generated setup spreads its slices: over many screens (what the benchmarks measured
    first), or all in one screen, as LED walls and DMX setups are often built. Work done a screen
    at a time is small in the first shape and the whole setup in the second. */
struct SetupShape
{
    bool oneScreen = false;
    int numScreens = 1;      // of the many-screen setup; the one-screen setup holds the same slices
    int slicesPerScreen = 1; // in one

    /** `numSlices` over `manyScreens` screens, or the same slices in one. */
    static SetupShape of (int numSlices, bool inOneScreen, int manyScreens)
    {
        const auto screens = juce::jlimit (1, juce::jmax (1, numSlices), manyScreens);
        return { inOneScreen, screens, juce::jmax (1, numSlices / screens) };
    }

    int numSlices() const noexcept { return numScreens * slicesPerScreen; }
    int screensInSetup() const noexcept { return oneScreen ? 1 : numScreens; }

    /** Makes `home` use the generated setup of this shape (see LargeSetupHome::write). */
    juce::File writeHome (const juce::File& home) const
    {
        return LargeSetupHome::write (home, numScreens, slicesPerScreen, oneScreen);
    }

    /** "20 screens x 1000 slices", "1 screen x 20000 slices" */
    std::string describe() const
    {
        return oneScreen ? "1 screen x " + std::to_string (numSlices()) + " slices"
                         : std::to_string (numScreens) + " screens x " + std::to_string (slicesPerScreen) + " slices";
    }

    /** The ending of a ratio line's name: "_<slices>" for many screens, "_one_screen_<slices>"
        for one, so that the lines of both shapes can stand side by side. */
    std::string ratioSuffix() const { return (oneScreen ? "_one_screen_" : "_") + std::to_string (numSlices()); }
};

/** Takes a leading word "one_screen" or "many_screens" off the command line, as
    takeSliceCountArgument takes the number; many screens when it is missing. */
inline bool takeOneScreenArgument (int& argc, char**& argv)
{
    if (argc < 2)
        return false;
    const juce::String word (argv[1]);
    if (word != "one_screen" && word != "many_screens")
        return false;

    argv[1] = argv[0];
    --argc;
    ++argv;
    return word == "one_screen";
}

/** The setup asked for on the command line: "[slices] [one_screen|many_screens] ..." before
    Google Benchmark's own arguments; `fallbackSlices` over `manyScreens` screens when they are
    missing. */
inline SetupShape takeSetupShapeArguments (int& argc, char**& argv, int fallbackSlices, int manyScreens)
{
    const auto slices = takeSliceCountArgument (argc, argv, fallbackSlices);
    return SetupShape::of (slices, takeOneScreenArgument (argc, argv), manyScreens);
}
} // namespace vantor
