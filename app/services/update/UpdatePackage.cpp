/*
 * Checks a downloaded zip archive entry by entry and unpacks one entry into a new file under a
 * size cap. check runs isRefused on every entry before anything is taken, so one bad entry refuses
 * the whole archive, and it reports the first entry whose name equals the installer name. extract
 * opens a checked output stream, copies through copyEntry, closes the stream and deletes the
 * target on any failure.
 */
#include "update/UpdatePackage.h"

#include "io/CheckedFileOutputStream.h"

#include <cstring>

namespace vantor
{
namespace
{
/** JUCE keeps an entry's name as the archive's bytes, and its string operations step past the
    end of a name whose UTF-8 is broken. */
bool hasBrokenUtf8 (const juce::String& name)
{
    const auto* bytes = name.toRawUTF8();
    // isValidString scans the name's raw bytes up to its terminator, so a broken sequence is
    // caught before any string operation walks the name.
    return ! juce::CharPointer_UTF8::isValidString (bytes, static_cast<int> (std::strlen (bytes)));
}

bool isRefused (const juce::ZipFile::ZipEntry& entry)
{
    if (hasBrokenUtf8 (entry.filename))
        return true;

    // Backslashes count as separators too, so "a\..\b" becomes "a/../b" and its ".." part refuses
    // it, like the forward-slash form.
    const auto path = entry.filename.replaceCharacter ('\\', '/');
    // path[1] == ':' catches a drive-letter path such as "C:/x".
    if (entry.isSymbolicLink || path.startsWithChar ('/') || (path.length() > 1 && path[1] == ':'))
        return true;

    // Only a part that is exactly ".." refuses the entry; "..a" or "a.." pass.
    for (const auto& part : juce::StringArray::fromTokens (path, "/", ""))
        if (part == "..")
            return true;
    return false;
}
} // namespace

const juce::String UpdatePackage::installerName { "Vantor.msi" };

juce::Result UpdatePackage::check (juce::ZipFile& archive, int& installerIndex)
{
    installerIndex = -1;
    if (archive.getNumEntries() == 0)
        return juce::Result::fail ("no entries");

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);
        if (isRefused (*entry))
            return juce::Result::fail ("refused entry " + entry->filename);
        // The comparison is on the whole name, so an installer inside a folder ("x/" + name) is
        // not taken.
        if (installerIndex < 0 && entry->filename == installerName)
            installerIndex = i;
    }
    return juce::Result::ok();
}

juce::Result UpdatePackage::copyEntry (juce::ZipFile& archive, int index, juce::OutputStream& destination, juce::int64 maxBytes)
{
    const std::unique_ptr<juce::InputStream> in (archive.createStreamForEntry (index));
    if (in == nullptr)
        return juce::Result::fail ("the entry cannot be read");

    juce::HeapBlock<char> buffer (65536);
    juce::int64 total = 0;
    for (;;)
    {
        const auto got = in->read (buffer.get(), 65536);
        if (got <= 0)
            return juce::Result::ok();

        // Bytes are counted as actually decompressed, not as the archive announces, and before
        // writing: with maxBytes 100000, the first 65536-byte chunk is written and the second
        // brings total to 131072, failing before it reaches the destination.
        total += got;
        if (total > maxBytes)
            return juce::Result::fail ("the entry is larger than " + juce::String (maxBytes) + " bytes");
        if (! destination.write (buffer.get(), (size_t) got))
            return juce::Result::fail ("the entry cannot be written");
    }
}

juce::Result UpdatePackage::extract (juce::ZipFile& archive, int index, const juce::File& target, juce::int64 maxBytes)
{
    // The target is created, never replaced.
    if (target.exists())
        return juce::Result::fail (target.getFullPathName() + " exists already");

    auto result = juce::Result::ok();
    {
        // A package cut short by a full disk would reach the installer as a whole one.
        CheckedFileOutputStream out (target);
        if (out.getStatus().failed())
            return juce::Result::fail ("cannot write " + target.getFullPathName() + ": " + out.getStatus().getErrorMessage());

        result = copyEntry (archive, index, out, maxBytes);
        // The stream's failure is the system's reason, also for a write copyEntry saw fail.
        const auto closed = out.close();
        if (closed.failed())
            result = closed;
    }

    if (result.failed())
        target.deleteFile();
    return result;
}
} // namespace vantor
