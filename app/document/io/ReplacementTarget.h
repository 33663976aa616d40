#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** The file that a replacement of a path really replaces, and what the new file keeps of it.

    A path that is a symbolic link, or a chain of them, leads to the file at its end: that file
    is replaced and the links stay, so later saves still reach it (a link whose end does not
    exist yet leads to a new file there). Relative links are followed from the folder that holds
    each link, as the system follows them. The new file gets the replaced file's owner and group
    where the process may give them, and its permissions, narrowed where the group cannot be
    kept so that, with the usual permissions, nobody but the writer gains one (see
    passAttributesOn).

    On Windows the path itself is replaced and keeps nothing: the new file takes its folder's
    access rules there. */
class ReplacementTarget
{
public:
    /** Follows the links from `path`. Fails, in the system's words, when a link cannot be read
        or leads nowhere that can be written (a folder that does not exist, a loop), and when the
        system refuses to say whether there is a file: replacing what cannot be looked at could
        turn a link into a file or a private file into a public one. */
    static ReplacementTarget of (const juce::File& path);

    /** Ok, or why there is nothing to replace. */
    const juce::Result& getStatus() const noexcept { return status; }

    /** The file to replace, in the folder where its temporary file must be made. */
    const juce::File& getFile() const noexcept { return file; }

    /** Whether there is a file now whose permissions the new one takes over. */
    bool replacesAFile() const noexcept { return existing; }

   #if ! JUCE_WINDOWS
    /** Gives the freshly written file, open at `descriptor`, the replaced file's group and owner,
        each where the process may (a member of the group may give the file to it; only a
        privileged writer may give it to another owner), and then the replaced file's
        permissions, narrowed as follows where the group was not kept. Nothing for a new file.

        A user who saves a shared file becomes its owner, and the group stays where the writer
        is a member of it (or the folder gives it by itself): the old owner keeps what the group
        gives, and goes on saving through the folder as the writer did. Where the group is kept,
        the file keeps its old permissions. Where it is not, the new group and everybody
        ("other") get only what the old group, everybody and, when it went too, the old owner
        all had; with the usual permissions (the owner's at least the group's, the group's at
        least everybody's) that is everybody's as before. So nobody but the writer gains a
        permission, save an old owner whom the old permissions gave less than their group or
        everybody: they now have what the class they are in has. A refusal is no failure: the
        content is what was asked for. */
    void passAttributesOn (int descriptor) const;
   #endif

private:
    ReplacementTarget() = default;

    juce::Result status = juce::Result::ok();
    juce::File file;
    bool existing = false;
    juce::uint32 mode = 0;
    juce::uint32 owner = 0;
    juce::uint32 group = 0;
};
} // namespace vantor
