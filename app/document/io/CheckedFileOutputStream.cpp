#include "io/CheckedFileOutputStream.h"

#include "io/SystemError.h"

#include <algorithm>
#include <cstring>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace vantor
{
namespace
{
// The most one call hands the system; it may take less, and the rest follows in the next call.
constexpr size_t maxBytesPerCall = size_t { 1 } << 30;

// Each of these reads the system's reason right after the call that failed, before anything
// else (a destructor freeing memory, say) can overwrite it.
#if JUCE_WINDOWS
HANDLE asHandle (std::intptr_t handle)
{
    return reinterpret_cast<HANDLE> (handle);
}

juce::Result openFile (const juce::File& file, std::intptr_t& handle, bool newOnly, bool& nameTaken)
{
    const auto path = file.getFullPathName();
    const auto opened = CreateFileW (path.toWideCharPointer(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     newOnly ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
    {
        nameTaken = GetLastError() == ERROR_FILE_EXISTS;
        return juce::Result::fail (SystemError::describeLast());
    }
    handle = reinterpret_cast<std::intptr_t> (opened);
    return juce::Result::ok();
}

juce::Result writeSome (std::intptr_t handle, const char* data, size_t numBytes, size_t& taken)
{
    DWORD written = 0;
    if (! WriteFile (asHandle (handle), data, static_cast<DWORD> (std::min (numBytes, maxBytesPerCall)), &written, nullptr))
        return juce::Result::fail (SystemError::describeLast());
    taken = written;
    return juce::Result::ok();
}

juce::Result syncFile (std::intptr_t handle)
{
    return FlushFileBuffers (asHandle (handle)) ? juce::Result::ok() : juce::Result::fail (SystemError::describeLast());
}

juce::Result measureFile (std::intptr_t handle, juce::int64& length)
{
    LARGE_INTEGER size {};
    if (! GetFileSizeEx (asHandle (handle), &size))
        return juce::Result::fail (SystemError::describeLast());
    length = size.QuadPart;
    return juce::Result::ok();
}

juce::Result closeFile (std::intptr_t handle)
{
    return CloseHandle (asHandle (handle)) ? juce::Result::ok() : juce::Result::fail (SystemError::describeLast());
}
#else
int asDescriptor (std::intptr_t handle)
{
    return static_cast<int> (handle);
}

juce::Result openFile (const juce::File& file, std::intptr_t& handle, mode_t permissions, bool newOnly, bool& nameTaken)
{
    // A new file only: a name someone took first, with a link to a file of theirs or to where
    // they want one, is refused, never followed.
    const auto flags = newOnly ? O_CREAT | O_EXCL | O_NOFOLLOW : O_CREAT | O_TRUNC;
    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC | flags, permissions);
    if (descriptor < 0)
    {
        nameTaken = errno == EEXIST;
        return juce::Result::fail (SystemError::describeLast());
    }
    handle = descriptor;
    return juce::Result::ok();
}

juce::Result writeSome (std::intptr_t handle, const char* data, size_t numBytes, size_t& taken)
{
    for (;;)
    {
        const auto written = ::write (asDescriptor (handle), data, std::min (numBytes, maxBytesPerCall));
        if (written >= 0)
        {
            taken = static_cast<size_t> (written);
            return juce::Result::ok();
        }
        if (errno != EINTR)
            return juce::Result::fail (SystemError::describeLast());
    }
}

juce::Result syncFile (std::intptr_t handle)
{
    return ::fsync (asDescriptor (handle)) == 0 ? juce::Result::ok() : juce::Result::fail (SystemError::describeLast());
}

juce::Result measureFile (std::intptr_t handle, juce::int64& length)
{
    struct stat info {};
    if (::fstat (asDescriptor (handle), &info) != 0)
        return juce::Result::fail (SystemError::describeLast());
    length = static_cast<juce::int64> (info.st_size);
    return juce::Result::ok();
}

juce::Result closeFile (std::intptr_t handle)
{
    return ::close (asDescriptor (handle)) == 0 ? juce::Result::ok() : juce::Result::fail (SystemError::describeLast());
}
#endif
} // namespace

CheckedFileOutputStream::CheckedFileOutputStream (const juce::File& file, Readers readers, Opening opening)
{
    const auto newOnly = opening == Opening::createNewOnly;
   #if JUCE_WINDOWS
    juce::ignoreUnused (readers);
    const auto opened = openFile (file, handle, newOnly, nameTaken);
   #else
    const auto opened = openFile (file, handle, readers == Readers::ownerOnly ? 0600 : 0644, newOnly, nameTaken);
   #endif
    if (opened.failed())
        fail (opened);
}

CheckedFileOutputStream::~CheckedFileOutputStream()
{
    if (! closed && handle != noHandle)
        closeFile (handle);
}

#if ! JUCE_WINDOWS
int CheckedFileOutputStream::getDescriptor() const noexcept
{
    return closed ? -1 : asDescriptor (handle);
}
#endif

juce::Result CheckedFileOutputStream::close()
{
    if (closed)
        return status;
    closed = true;
    if (handle == noHandle)
        return status;

    if (status.wasOk() && writeBuffer())
        syncAndCheckLength();
    // The system may report a write that failed only now, when the file is closed.
    const auto closing = closeFile (handle);
    if (closing.failed())
        fail (closing);
    return status;
}

void CheckedFileOutputStream::flush()
{
    if (status.wasOk())
        writeBuffer();
}

bool CheckedFileOutputStream::write (const void* data, size_t numBytes)
{
    if (status.failed())
        return false;
    if (numBytes == 0)
        return true;

    if (buffered + numBytes > bufferSize)
    {
        if (! writeBuffer())
            return false;
        // A block as large as the buffer goes straight to the system, without a copy.
        if (numBytes >= bufferSize)
        {
            if (! writeOut (static_cast<const char*> (data), numBytes))
                return false;
            position += static_cast<juce::int64> (numBytes);
            return true;
        }
    }
    std::memcpy (buffer.get() + buffered, data, numBytes);
    buffered += numBytes;
    position += static_cast<juce::int64> (numBytes);
    return true;
}

bool CheckedFileOutputStream::writeOut (const char* data, size_t numBytes)
{
    // The system may take fewer bytes than it was given (a disk that fills up takes what fits
    // and refuses the rest in the next call, saying why): the rest is offered again.
    while (numBytes > 0)
    {
        size_t taken = 0;
        const auto written = writeSome (handle, data, numBytes, taken);
        if (written.failed())
            return fail (written);
        if (taken == 0)
            return fail (juce::Result::fail ("the system took none of the bytes"));
        data += taken;
        numBytes -= taken;
    }
    return true;
}

bool CheckedFileOutputStream::writeBuffer()
{
    const auto ok = writeOut (buffer.get(), buffered);
    buffered = 0;
    return ok;
}

bool CheckedFileOutputStream::syncAndCheckLength()
{
    const auto synced = syncFile (handle);
    if (synced.failed())
        return fail (synced);

    juce::int64 length = 0;
    const auto measured = measureFile (handle, length);
    if (measured.failed())
        return fail (measured);
    if (length != position)
        return fail (juce::Result::fail ("the file holds " + juce::String (length) + " of the "
                                         + juce::String (position) + " bytes written"));
    return true;
}

bool CheckedFileOutputStream::fail (const juce::Result& failure)
{
    if (status.wasOk())
        status = failure;
    return false;
}
} // namespace vantor
