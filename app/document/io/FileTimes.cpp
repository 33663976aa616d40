/*
 * Reads a file's last modification time as milliseconds since 1970 straight from the system, with
 * one body per platform: Windows FILETIME ticks are converted, or POSIX stat seconds and
 * nanoseconds are combined; a path that cannot be queried gives 0.
 */
#include "io/FileTimes.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <sys/stat.h>
#endif

namespace vantor
{
#if JUCE_WINDOWS
juce::int64 FileTimes::getModificationTimeMs (const juce::File& file)
{
    WIN32_FILE_ATTRIBUTE_DATA attributes {};
    if (! GetFileAttributesExW (file.getFullPathName().toWideCharPointer(), GetFileExInfoStandard, &attributes))
        return 0;

    // A FILETIME counts 100-nanosecond ticks since 1601.
    constexpr juce::int64 ticksFrom1601To1970 = 116444736000000000LL;
    const auto ticks = (static_cast<juce::int64> (attributes.ftLastWriteTime.dwHighDateTime) << 32)
                     | static_cast<juce::int64> (attributes.ftLastWriteTime.dwLowDateTime);
    // Subtracting the offset moves the count to 1970, and dividing by 10000 turns 100-ns ticks
    // into ms: 25000 ticks past 1970 give 2.
    return (ticks - ticksFrom1601To1970) / 10000;
}
#else
juce::int64 FileTimes::getModificationTimeMs (const juce::File& file)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return 0;
    // The nanoseconds are truncated, not rounded: 999999999 ns adds 999 ms.
    return static_cast<juce::int64> (info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}
#endif
} // namespace vantor
