#include "io/AtomicFileWriter.h"

#include <cstdio>

namespace vantor
{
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

    // POSIX rename replaces the target atomically: readers see the old or the new file, and
    // there is no moment without one (JUCE's own replacement deletes the target first).
    return std::rename (temporary.getFile().getFullPathName().toRawUTF8(),
                        target.getFullPathName().toRawUTF8()) == 0;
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
