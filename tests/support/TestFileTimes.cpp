/*
 * Sets a file's last-write and last-access times to a millisecond timestamp through the platform's
 * own calls. It returns false when the file cannot be opened or the call fails.
 */
#include "TestFileTimes.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <memory>
#else
 #include <fcntl.h>
 #include <sys/stat.h>
#endif

#if JUCE_WINDOWS
bool TestFileTimes::setModificationTimeMs (const juce::File& file, juce::int64 milliseconds)
{
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), FILE_WRITE_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const std::unique_ptr<void, decltype (&CloseHandle)> closer (handle, &CloseHandle);

    // FILETIME counts 100-nanosecond ticks since 1601.
    const auto ticks = static_cast<ULONGLONG> (milliseconds * 10000 + 116444736000000000LL);
    // The 64-bit tick count is split into the low and high 32-bit halves that FILETIME holds. A
    // null creation time leaves that time unchanged.
    const FILETIME time { static_cast<DWORD> (ticks & 0xffffffffu), static_cast<DWORD> (ticks >> 32) };
    return SetFileTime (handle, nullptr, &time, &time) != 0;
}
#else
bool TestFileTimes::setModificationTimeMs (const juce::File& file, juce::int64 milliseconds)
{
    // The timestamp is split into whole seconds and nanoseconds: 1500 ms becomes 1 s and
    // 500,000,000 ns.
    const timespec time { static_cast<time_t> (milliseconds / 1000), static_cast<long> (milliseconds % 1000) * 1000000 };
    const timespec times[2] = { time, time };
    return utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0) == 0;
}
#endif
