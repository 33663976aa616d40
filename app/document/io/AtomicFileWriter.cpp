#include "io/AtomicFileWriter.h"

#include "io/CheckedFileOutputStream.h"
#include "io/ReplacementTarget.h"
#include "io/SystemError.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <cstdio>
 #include <fcntl.h>
 #include <unistd.h>
#endif

namespace vantor
{
namespace
{
constexpr const char* temporaryExtension = ".tmp";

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

AtomicFileWriter::FolderSync systemFolderSync()
{
    return {};
}

juce::Result makeDurable (const juce::File& folder, const AtomicFileWriter::FolderSync& syncFolder)
{
    // The move was written through.
    juce::ignoreUnused (folder, syncFolder);
    return juce::Result::ok();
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

AtomicFileWriter::FolderSync systemFolderSync()
{
    return [] (int descriptor) { return ::fsync (descriptor); };
}

/** Whether a failed folder sync only says that the file system syncs no folders (some network
    and user-space file systems): the rename is as durable there as it can be made. */
bool syncsNoFolders (int error)
{
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP;
}

juce::Result notDurable (const juce::String& reason)
{
    return juce::Result::fail ("the new content is in place, but its folder could not be synced to disk (" + reason + ")");
}

juce::Result makeDurable (const juce::File& folder, const AtomicFileWriter::FolderSync& syncFolder)
{
    // The new name is on disk only once the folder that holds it is.
    const auto descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return notDurable (SystemError::describeLast());

    int synced = 0;
    do
        synced = syncFolder (descriptor);
    while (synced != 0 && errno == EINTR);

    const auto result = synced == 0 || syncsNoFolders (errno) ? juce::Result::ok() : notDurable (SystemError::describeLast());
    ::close (descriptor);
    return result;
}
#endif

/** Writes the whole content into a new file, synced to disk. */
juce::Result writeWhole (const juce::File& file, const AtomicFileWriter::Content& writeContent,
                         CheckedFileOutputStream::Readers readers)
{
    CheckedFileOutputStream out (file, readers);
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
    return out.close();
}
} // namespace

juce::Result AtomicFileWriter::replace (const juce::File& target, const Content& writeContent)
{
    return replace (target, writeContent, systemFolderSync());
}

juce::Result AtomicFileWriter::replace (const juce::File& target, const Content& writeContent, const FolderSync& syncFolder)
{
    if (target == juce::File())
        return juce::Result::fail ("no file was named");

    const auto place = ReplacementTarget::of (target);
    if (place.getStatus().failed())
        return place.getStatus();
    const auto& file = place.getFile();
    if (file.isDirectory())
        return juce::Result::fail ("a folder has that name");

    // The temporary file lives in the folder of the file it replaces so that the rename never
    // crosses file systems; its destructor removes it whenever the rename did not happen. Its
    // name is the target's with "_temp", random digits and ".tmp" after it.
    juce::TemporaryFile temporary (file.getSiblingFile (file.getFileName() + temporaryExtension),
                                   juce::TemporaryFile::useHiddenFile);
    // Content that takes a file's place is its owner's alone until it has that file's permissions.
    const auto readers = place.replacesAFile() ? CheckedFileOutputStream::Readers::ownerOnly
                                               : CheckedFileOutputStream::Readers::usual;
    if (const auto written = writeWhole (temporary.getFile(), writeContent, readers); written.failed())
        return written;
    place.passAttributesOn (temporary.getFile());

    // A replacement that finally fails leaves the old target whole; the temporary file goes.
    if (const auto moved = moveIntoPlace (temporary.getFile(), file); moved.failed())
        return moved;
    return makeDurable (file.getParentDirectory(), syncFolder);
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
    // juce::TemporaryFile names it after what it is given: "." + stem + "_temp" + hex +
    // extension, with a number after the hex digits (and "_" before it after a digit) when that
    // name was taken. This writer gives it the target's name with ".tmp"; earlier versions gave
    // it the target itself, so the stem is the target's name or its name without extension.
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
