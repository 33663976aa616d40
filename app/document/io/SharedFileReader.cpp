/*
 * Reads a whole file into the caller's reusable block in reads of at most one chunk, with one
 * version per platform and the same outcomes from both. The result stays notOpened until the file
 * opens, becomes rejected once it is open but its size is out of range or a read fails or comes up
 * short, and is read, with the size, only when every byte arrived. Windows opens the file through
 * the system with every share mode; other systems use a JUCE stream.
 */
#include "io/SharedFileReader.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <memory>
#endif

namespace vantor
{
namespace
{
// One chunk is 1 MiB, small enough for the DWORD and int byte counts that a single read takes.
constexpr size_t chunkSize = size_t (1) << 20;

bool isAcceptableSize (juce::int64 size, juce::int64 maxSize)
{
    // An empty file is refused too, so it comes back as rejected rather than read; with maxSize
    // 100, sizes 1 to 100 pass.
    return size > 0 && size <= maxSize;
}
} // namespace

#if JUCE_WINDOWS
SharedFileReader::Result SharedFileReader::read (const juce::File& file, juce::int64 maxSize, juce::MemoryBlock& storage)
{
    Result result;
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return result;
    // Closes the handle on every return below.
    const std::unique_ptr<void, decltype (&CloseHandle)> closer (handle, &CloseHandle);

    // From here on, every failure is reported as rejected, not notOpened.
    result.outcome = Outcome::rejected;
    LARGE_INTEGER size {};
    if (! GetFileSizeEx (handle, &size) || ! isAcceptableSize (size.QuadPart, maxSize))
        return result;

    const auto numBytes = static_cast<size_t> (size.QuadPart);
    // The block only grows, so any bytes past numBytes may still hold an earlier file.
    storage.ensureSize (numBytes);
    auto* destination = static_cast<char*> (storage.getData());
    size_t total = 0;
    while (total < numBytes)
    {
        const auto wanted = static_cast<DWORD> (juce::jmin<size_t> (numBytes - total, chunkSize));
        DWORD got = 0;
        // A read of zero bytes means the file ended before its size said it would; stopping here
        // keeps the loop from spinning forever.
        if (! ReadFile (handle, destination + total, wanted, &got, nullptr) || got == 0)
            return result;
        total += got;
    }
    return { Outcome::read, numBytes };
}
#else
SharedFileReader::Result SharedFileReader::read (const juce::File& file, juce::int64 maxSize, juce::MemoryBlock& storage)
{
    Result result;
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return result;

    result.outcome = Outcome::rejected;
    const auto size = stream.getTotalLength();
    if (! isAcceptableSize (size, maxSize))
        return result;

    const auto numBytes = static_cast<size_t> (size);
    storage.ensureSize (numBytes);
    auto* destination = static_cast<char*> (storage.getData());
    size_t total = 0;
    while (total < numBytes)
    {
        const auto got = stream.read (destination + total, static_cast<int> (juce::jmin (numBytes - total, chunkSize)));
        // Zero or a negative count means the stream ended early or failed.
        if (got <= 0)
            return result;
        total += static_cast<size_t> (got);
    }
    return { Outcome::read, numBytes };
}
#endif
} // namespace vantor
