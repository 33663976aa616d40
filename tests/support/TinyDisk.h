#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** A file system of a few hundred kilobytes for one test, to fill up (Linux, as root): it is
    mounted on a folder in a mount namespace private to a thread of its own, so nothing else
    on the machine sees it, and it goes with that thread. */
struct TinyDisk
{
    static constexpr size_t pageBytes = 4096;

    /** Runs `work` on a thread of its own that sees the tiny file system mounted on `folder`.
        False, without running `work`, when it could not be mounted: that needs root. */
    static bool run (const juce::File& folder, const std::function<void()>& work);

    /** Takes every free block with a file named "filler" in `folder`, then gives back
        `bytesFree` (whole pages). False when the free space is not exactly that afterwards. */
    static bool leaveFree (const juce::File& folder, size_t bytesFree);

    /** The free space of the file system holding `folder`, or -1. */
    static juce::int64 freeBytes (const juce::File& folder);
};
