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

// A name is taken only by a write cut short in this very moment, a leftover that chance named
// alike, or someone who plants a file or a link where they expect one: a few more random names
// get past all of them.
constexpr int temporaryNameTries = 8;

AtomicFileWriter::TemporaryNames randomTemporaryNames (const juce::File& file)
{
    return [stem = "." + file.getFileName() + "_temp", random = juce::Random()]() mutable
    {
        return stem + juce::String::toHexString (random.nextInt()) + temporaryExtension;
    };
}

/** The temporary file a replacement made, once it made one: removed unless it took the
    target's place. Made before the stream that writes it, so that the stream is closed first. */
class OwnTemporaryFile
{
public:
    OwnTemporaryFile() = default;
    ~OwnTemporaryFile()
    {
        if (file != juce::File())
            file.deleteFile();
    }

    void take (const juce::File& made) { file = made; }
    void release() { file = juce::File(); }

private:
    juce::File file;

    JUCE_DECLARE_NON_COPYABLE (OwnTemporaryFile)
};

/** Writes the whole content into the new file, synced to disk, and hands it the replaced file's
    permissions (and owner and group) only once it is whole. */
juce::Result writeWhole (CheckedFileOutputStream& out, const AtomicFileWriter::Content& writeContent,
                         const ReplacementTarget& place)
{
    // The stream's own failure comes first: the content's writer may not have noticed it
    // (XML is written without looking at each write's result).
    const bool written = writeContent (out);
    if (out.getStatus().failed())
        return out.getStatus();
    if (! written)
        return juce::Result::fail ("the content could not be written");
    out.flush();
    if (out.getStatus().failed())
        return out.getStatus();
   #if ! JUCE_WINDOWS
    // Through the open file: whatever may have taken its name meanwhile is never touched.
    place.passAttributesOn (out.getDescriptor());
   #else
    juce::ignoreUnused (place);
   #endif
    // Only a file that holds every byte, synced to disk, may take the target's place.
    return out.close();
}
} // namespace

juce::Result AtomicFileWriter::replace (const juce::File& target, const Content& writeContent)
{
    return replace (target, writeContent, {}, {});
}

juce::Result AtomicFileWriter::replace (const juce::File& target, const Content& writeContent, const FolderSync& syncFolder,
                                       const TemporaryNames& temporaryNames)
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
    // crosses file systems. Its name is the target's with "_temp", random digits and ".tmp"
    // after it, and it is always a new file: one made under a name that something already had
    // could be someone else's, or lead where they want.
    // Content that takes a file's place is its owner's alone until it has that file's permissions.
    const auto readers = place.replacesAFile() ? CheckedFileOutputStream::Readers::ownerOnly
                                               : CheckedFileOutputStream::Readers::usual;
    const auto nextName = temporaryNames ? temporaryNames : randomTemporaryNames (file);
    for (int tries = 1;; ++tries)
    {
        const auto temporaryFile = file.getSiblingFile (nextName());
        OwnTemporaryFile temporary;
        CheckedFileOutputStream out (temporaryFile, readers, CheckedFileOutputStream::Opening::createNewOnly);
        if (out.foundTheNameTaken() && tries < temporaryNameTries)
            continue;
        if (out.getStatus().failed())
            return out.getStatus();

        // A replacement that finally fails leaves the old target whole; the temporary file goes.
        temporary.take (temporaryFile);
        if (const auto written = writeWhole (out, writeContent, place); written.failed())
            return written;
        if (const auto moved = moveIntoPlace (temporaryFile, file); moved.failed())
            return moved;
        temporary.release();
        return makeDurable (file.getParentDirectory(), syncFolder ? syncFolder : systemFolderSync());
    }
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
    // "." + stem + "_temp" + hex + extension. This writer names it after the target's whole name
    // with ".tmp"; earlier versions left it to juce::TemporaryFile, named after the target
    // itself (the stem is then the target's name without extension), which put a number after
    // the hex digits (and "_" before it after a digit) when that name was taken.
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
