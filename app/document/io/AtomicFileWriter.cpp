#include "io/AtomicFileWriter.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cstdio>
#endif

namespace vantor
{
namespace
{
#if JUCE_WINDOWS
// Windows refuses to replace a file that another program holds open without sharing its
// deletion, as a plugin may while it reads an exchange file. Such a read is brief, so the
// replacement is tried again after a pause, the way the exchange files' readers expect.
constexpr int replaceAttempts = 5;
constexpr int replaceRetryIntervalMs = 100;

bool moveOnce (const juce::File& source, const juce::File& target)
{
    // Replaces the target in one step (the old content or the new, never neither) and returns
    // only once the move is on disk.
    return MoveFileExW (source.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool moveIntoPlace (const juce::File& source, const juce::File& target)
{
    for (int attempt = 1;; ++attempt)
    {
        if (moveOnce (source, target))
            return true;
        if (attempt == replaceAttempts)
            return false;
        juce::Thread::sleep (replaceRetryIntervalMs);
    }
}
#else
bool moveIntoPlace (const juce::File& source, const juce::File& target)
{
    // POSIX rename replaces the target atomically: readers see the old or the new file, and
    // there is no moment without one (JUCE's own replacement deletes the target first).
    return std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}
#endif
} // namespace

bool AtomicFileWriter::replace (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    // The temporary file lives in the target's folder so that the rename never crosses file
    // systems; its destructor removes it whenever the rename did not happen.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! writeContent (out))
            return false;
        out.flush(); // also syncs the file to disk before it can replace the old one
        if (out.getStatus().failed())
            return false;
    }

    // A replacement that finally fails leaves the old target whole; the temporary file goes.
    return moveIntoPlace (temporary.getFile(), target);
}

bool AtomicFileWriter::replaceWithData (const juce::File& target, const void* data, size_t numBytes)
{
    return replace (target, [data, numBytes] (juce::OutputStream& out)
    {
        return numBytes == 0 || out.write (data, numBytes);
    });
}

bool AtomicFileWriter::replaceWithXml (const juce::File& target, const juce::XmlElement& xml)
{
    return replace (target, [&xml] (juce::OutputStream& out)
    {
        xml.writeTo (out, juce::XmlElement::TextFormat());
        return true;
    });
}
} // namespace vantor
