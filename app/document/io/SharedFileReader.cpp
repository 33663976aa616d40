#include "io/SharedFileReader.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <memory>
#endif

namespace vantor
{
namespace
{
bool isAcceptableSize (juce::int64 size, juce::int64 maxSize)
{
    return size > 0 && size <= maxSize;
}
} // namespace

#if JUCE_WINDOWS
SharedFileReader::Result SharedFileReader::read (const juce::File& file, juce::int64 maxSize)
{
    Result result;
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return result;
    const std::unique_ptr<void, decltype (&CloseHandle)> closer (handle, &CloseHandle);

    result.outcome = Outcome::rejected;
    LARGE_INTEGER size {};
    if (! GetFileSizeEx (handle, &size) || ! isAcceptableSize (size.QuadPart, maxSize))
        return result;

    juce::MemoryBlock bytes (static_cast<size_t> (size.QuadPart));
    auto* destination = static_cast<char*> (bytes.getData());
    size_t total = 0;
    while (total < bytes.getSize())
    {
        const auto wanted = static_cast<DWORD> (juce::jmin<size_t> (bytes.getSize() - total, 1u << 20));
        DWORD got = 0;
        if (! ReadFile (handle, destination + total, wanted, &got, nullptr) || got == 0)
            return result;
        total += got;
    }

    result.outcome = Outcome::read;
    result.bytes = std::move (bytes);
    return result;
}
#else
SharedFileReader::Result SharedFileReader::read (const juce::File& file, juce::int64 maxSize)
{
    Result result;
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return result;

    result.outcome = Outcome::rejected;
    const auto size = stream.getTotalLength();
    if (! isAcceptableSize (size, maxSize))
        return result;

    juce::MemoryBlock bytes;
    if (stream.readIntoMemoryBlock (bytes, static_cast<ssize_t> (size)) != static_cast<size_t> (size))
        return result;

    result.outcome = Outcome::read;
    result.bytes = std::move (bytes);
    return result;
}
#endif
} // namespace vantor
