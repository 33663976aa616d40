#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vantor
{
/** Replaces a file's content so that a crash or a failed write at any moment leaves either the
    old file whole or the new one whole, never a mixture or nothing: the content goes to a hidden
    temporary file beside the target, is synced to disk, and then takes the target's place with
    one atomic rename. The temporary file takes that place only when every byte reached the disk:
    a write the system cut short (a full disk), a failed sync or a failed close fails the whole
    replacement, which leaves the target untouched and removes the temporary file. On Windows a target that another program has open cannot be replaced: the rename is
    tried again five times, 100 ms apart, before the write counts as failed. Safe to call from
    any thread for different targets.

    A process killed in the middle of a write leaves its temporary file behind; the next run
    removes such leftovers with removeStaleTemporaryFiles. The temporary names are the same on
    every system, so that cleanup finds what either build left. */
struct AtomicFileWriter
{
    /** Writes whatever `writeContent` puts into the stream (it returns false to abandon the
        write). Ok when the target now holds exactly that content; otherwise the failure says
        why, in the system's words where it gave any. */
    static juce::Result replace (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent);

    /** The target holds exactly these bytes afterwards (an empty file for zero bytes). */
    static juce::Result replaceWithData (const juce::File& target, const void* data, size_t numBytes);

    /** The element in JUCE's default XML text format (UTF-8 declaration, CR LF line ends,
        attributes wrapped at 60 columns). */
    static juce::Result replaceWithXml (const juce::File& target, const juce::XmlElement& xml);

    /** Whether a file name is one this writer gives its temporary files: a dot, the target's
        name without its extension, "_temp", hexadecimal digits (with "_" and a number when the
        first choice was taken) and the target's extension. */
    static bool isTemporaryFileName (const juce::String& fileName);

    /** Deletes the temporary files directly in this folder that were last modified before
        `startedAt` (writes of an earlier run, cut short). Other files are never touched.
        Returns how many were deleted. */
    static int removeStaleTemporaryFiles (const juce::File& folder, juce::Time startedAt);
};
} // namespace vantor
