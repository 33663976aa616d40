#include "io/AtomicFileWriter.h"

#include "io/CheckedFileOutputStream.h"
#include "io/SystemError.h"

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

juce::Result moveIntoPlace (const juce::File& source, const juce::File& target)
{
    for (int attempt = 1;; ++attempt)
    {
        if (moveOnce (source, target))
            return juce::Result::ok();
        if (attempt == replaceAttempts)
            return juce::Result::fail ("the file could not be replaced: " + SystemError::describeLast());
        juce::Thread::sleep (replaceRetryIntervalMs);
    }
}
#else
juce::Result moveIntoPlace (const juce::File& source, const juce::File& target)
{
    // POSIX rename replaces the target atomically: readers see the old or the new file, and
    // there is no moment without one (JUCE's own replacement deletes the target first).
    if (std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return juce::Result::ok();
    return juce::Result::fail (SystemError::describeLast());
}
#endif
} // namespace

juce::Result AtomicFileWriter::replace (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent)
{
    if (target == juce::File())
        return juce::Result::fail ("no file was named");
    if (target.isDirectory())
        return juce::Result::fail ("a folder has that name");

    // The temporary file lives in the target's folder so that the rename never crosses file
    // systems; its destructor removes it whenever the rename did not happen.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        CheckedFileOutputStream out (temporary.getFile());
        if (out.getStatus().failed())
            return out.getStatus();
        // The stream's own failure comes first: the content's writer may not have noticed it
        // (XML is written without looking at each write's result).
        const bool written = writeContent (out);
        if (out.getStatus().failed())
            return out.getStatus();
        if (! written)
            return juce::Result::fail ("the content could not be written");
        // Only a file that holds every byte, synced to disk, may take the target's place.
        const auto closed = out.close();
        if (closed.failed())
            return closed;
    }

    // A replacement that finally fails leaves the old target whole; the temporary file goes.
    return moveIntoPlace (temporary.getFile(), target);
}

juce::Result AtomicFileWriter::replaceWithData (const juce::File& target, const void* data, size_t numBytes)
{
    return replace (target, [data, numBytes] (juce::OutputStream& out)
    {
        return numBytes == 0 || out.write (data, numBytes);
    });
}

juce::Result AtomicFileWriter::replaceWithXml (const juce::File& target, const juce::XmlElement& xml)
{
    return replace (target, [&xml] (juce::OutputStream& out)
    {
        xml.writeTo (out, juce::XmlElement::TextFormat());
        return true;
    });
}

bool AtomicFileWriter::isTemporaryFileName (const juce::String& fileName)
{
    // juce::TemporaryFile names it after the target: "." + stem + "_temp" + hex + extension,
    // with "_" and a number after the hex digits when that name was taken.
    if (! fileName.startsWithChar ('.'))
        return false;
    const auto rest = fileName.substring (1);
    const auto dot = rest.lastIndexOfChar ('.');
    const auto stem = dot < 0 ? rest : rest.substring (0, dot);
    const auto marker = stem.lastIndexOf ("_temp");
    if (marker <= 0)
        return false;

    const auto tail = stem.substring (marker + 5);
    const auto underscore = tail.indexOfChar ('_');
    const auto hex = underscore < 0 ? tail : tail.substring (0, underscore);
    const auto number = underscore < 0 ? juce::String ("0") : tail.substring (underscore + 1);
    return hex.isNotEmpty() && hex.containsOnly ("0123456789abcdef")
        && number.isNotEmpty() && number.containsOnly ("0123456789");
}

int AtomicFileWriter::removeStaleTemporaryFiles (const juce::File& folder, juce::Time startedAt)
{
    int removed = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (isTemporaryFileName (entry.getFile().getFileName()) && entry.getModificationTime() < startedAt
            && entry.getFile().deleteFile())
            ++removed;
    return removed;
}
} // namespace vantor
