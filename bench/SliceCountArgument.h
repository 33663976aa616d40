#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** Takes a leading number of slices off the command line ("100000 --benchmark_filter=..."), so
    that the rest reaches Google Benchmark untouched; `fallback` when the first argument is not a
    number. */
inline int takeSliceCountArgument (int& argc, char**& argv, int fallback)
{
    if (argc < 2 || ! juce::String (argv[1]).containsOnly ("0123456789") || juce::String (argv[1]).isEmpty())
        return fallback;

    const auto count = juce::jmax (1, juce::String (argv[1]).getIntValue());
    argv[1] = argv[0];
    --argc;
    ++argv;
    return count;
}
} // namespace vantor
