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
    replacement, which leaves the target untouched and removes the temporary file. On Windows a
    target that another program has open cannot be replaced: the rename is tried again five
    times, 100 ms apart, before the write counts as failed. Safe to call from any thread for
    different targets.

    The file stays the user's as it was (POSIX): a target that is a symbolic link is replaced
    where the link leads and the link stays; the new file gets the old one's owner and group
    where the process may give them, and its permissions. Where the group cannot be kept, the
    new group's and everybody's permissions are narrowed so that, with the usual permissions,
    nobody but the writer gains one, and whoever could read or write the old file only through
    its group may lose that (ReplacementTarget::passAttributesOn). Until it is whole the new
    file is readable by its writer alone. The temporary file is always one the writer made anew,
    never a file or a link that was at its name, and it gets its permissions through the open
    file. Once the rename is done the folder is synced too, so that a replacement told as done
    survives a power loss (Windows writes the move through instead).

    A process killed in the middle of a write leaves its temporary file behind; the next run
    removes such leftovers with removeStaleTemporaryFiles. The temporary names are the same on
    every system, so that cleanup finds what either build left, and never end in the target's
    extension: a program that watches the folder for files of that type (a media server
    scanning for plugin libraries) never takes a half-written one for one. */
struct AtomicFileWriter
{
    /** Writes the content into the stream; false abandons the write. */
    using Content = std::function<bool (juce::OutputStream&)>;

    /** The system call that syncs an open folder to disk (fsync on POSIX systems; Windows never
        calls it). Tests give their own to see on what and when it is called, and to make it
        fail. */
    using FolderSync = std::function<int (int folderDescriptor)>;

    /** Names the next temporary file to try, in the folder of the file replaced; a name that
        something already has is passed over for the next. Tests give their own to plant
        something at a name before it is tried. */
    using TemporaryNames = std::function<juce::String()>;

    /** Writes whatever `writeContent` puts into the stream. Ok when the target now holds
        exactly that content, on disk; otherwise the failure says why, in the system's words
        where it gave any.

        A folder that cannot be synced after the rename fails the replacement although the
        target already holds the new content: a power loss could still take the new content back
        to the old, and a save told as done must not. A file system that syncs no folders at
        all is no failure: nothing more can be done there. */
    static juce::Result replace (const juce::File& target, const Content& writeContent);

    /** The same, with `syncFolder` in place of the system's call and `temporaryNames` in place
        of the random names, each where given. */
    static juce::Result replace (const juce::File& target, const Content& writeContent, const FolderSync& syncFolder,
                                 const TemporaryNames& temporaryNames = {});

    /** The target holds exactly these bytes afterwards (an empty file for zero bytes). */
    static juce::Result replaceWithData (const juce::File& target, const void* data, size_t numBytes);

    /** The element in JUCE's default XML text format (UTF-8 declaration, CR LF line ends,
        attributes wrapped at 60 columns). */
    static juce::Result replaceWithXml (const juce::File& target, const juce::XmlElement& xml);

    /** Whether a file name is one this writer gives its temporary files: a dot, the target's
        whole name, "_temp", hexadecimal digits and ".tmp". Earlier versions named them after
        the target's name without its extension, ended them in that extension and could put a
        number after the digits; their leftovers are recognised too. */
    static bool isTemporaryFileName (const juce::String& fileName);

    /** Deletes the temporary files directly in this folder that were last modified before
        `startedAt` (writes of an earlier run, cut short). Other files are never touched.
        Returns how many were deleted. */
    static int removeStaleTemporaryFiles (const juce::File& folder, juce::Time startedAt);
};
} // namespace vantor
