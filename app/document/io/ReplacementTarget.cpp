#include "io/ReplacementTarget.h"

#include "io/SystemError.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <cstdlib>
 #include <cstring>
 #include <memory>
 #include <string>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace vantor
{
#if JUCE_WINDOWS
ReplacementTarget ReplacementTarget::of (const juce::File& path)
{
    ReplacementTarget target;
    target.file = path;
    target.existing = path.existsAsFile();
    return target;
}
#else
namespace
{
// As many links as the system itself follows in one path before it takes them for a loop.
constexpr int maxLinks = 40;

/** The path's folder part ("/" right under the root) and its last name, split at the last "/". */
void split (const std::string& path, std::string& folder, std::string& name)
{
    const auto slash = path.rfind ('/');
    folder = slash == 0 ? "/" : path.substr (0, slash);
    name = path.substr (slash + 1);
}

/** The folder with every link, "." and ".." in it resolved the way the system resolves them:
    a ".." after a linked folder leads to the parent of where the link goes, which no reading of
    the text alone can tell. */
bool resolveFolder (const std::string& folder, std::string& resolved)
{
    const std::unique_ptr<char, decltype (&std::free)> path (::realpath (folder.c_str(), nullptr), &std::free);
    if (path == nullptr)
        return false;
    resolved = path.get();
    return true;
}

bool readLink (const std::string& link, std::string& text)
{
    std::string buffer (256, '\0');
    for (;;)
    {
        const auto length = ::readlink (link.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (static_cast<size_t> (length) < buffer.size())
        {
            text.assign (buffer.data(), static_cast<size_t> (length));
            return true;
        }
        buffer.resize (buffer.size() * 2);
    }
}

juce::File fileAt (const std::string& path)
{
    return juce::File (juce::String::fromUTF8 (path.data(), static_cast<int> (path.size())));
}

/** The permissions a replaced file gets once its owner or group may have changed. A save writes
    a new file in the old one's place, so the file's own write permission never decided who may
    save it (the folder's does), and the new file need open to nobody beyond whom the old one was
    open to. Where the group is kept, the old permissions stay. Where it is not, the people now
    judged as the new group (the writer's, or the folder's, perhaps a large one) or as everybody
    may each have been in the old group, among everybody, or the old owner when the owner went
    too: both classes get only what all of those had. With the usual permissions (the owner's
    at least the group's, the group's at least everybody's) that leaves everybody's as it was.
    A set-id bit goes with the identity it lends, where that changed. */
mode_t permissionsForReplacement (mode_t permissions, bool ownerKept, bool groupKept)
{
    if (! ownerKept)
        permissions &= ~static_cast<mode_t> (S_ISUID);
    if (groupKept)
        return permissions;

    const auto ownerBits = (permissions >> 6) & S_IRWXO;
    const auto groupBits = (permissions >> 3) & S_IRWXO;
    const auto everybody = permissions & S_IRWXO;
    const auto shared = groupBits & everybody & (ownerKept ? S_IRWXO : ownerBits);
    return (permissions & ~static_cast<mode_t> (S_ISGID | S_IRWXG | S_IRWXO)) | (shared << 3) | shared;
}
} // namespace

ReplacementTarget ReplacementTarget::of (const juce::File& path)
{
    ReplacementTarget target;
    const auto fail = [&target] (const juce::String& reason)
    {
        target.status = juce::Result::fail (reason);
        return target;
    };

    auto current = path.getFullPathName().toStdString();
    for (int links = 0;; ++links)
    {
        struct stat info {};
        if (::lstat (current.c_str(), &info) != 0)
        {
            if (errno != ENOENT)
                return fail (SystemError::describeLast());
            // Nothing there yet (a link may name a file still to be made): a new file.
            target.file = fileAt (current);
            return target;
        }

        if (! S_ISLNK (info.st_mode))
        {
            target.file = fileAt (current);
            target.existing = true;
            target.mode = static_cast<juce::uint32> (info.st_mode & 07777);
            target.owner = static_cast<juce::uint32> (info.st_uid);
            target.group = static_cast<juce::uint32> (info.st_gid);
            return target;
        }

        if (links == maxLinks)
            return fail (juce::String::fromUTF8 (std::strerror (ELOOP)));

        std::string text;
        if (! readLink (current, text))
            return fail (SystemError::describeLast());

        // A relative link goes on from the folder that holds it.
        if (text.empty() || text.front() != '/')
        {
            std::string linkFolder, linkName;
            split (current, linkFolder, linkName);
            text = linkFolder + "/" + text;
        }

        std::string folder, name;
        split (text, folder, name);
        if (name.empty() || name == "." || name == "..")
            return fail ("a folder has that name");

        std::string resolvedFolder;
        if (! resolveFolder (folder, resolvedFolder))
            return fail (SystemError::describeLast());
        current = (resolvedFolder == "/" ? std::string() : resolvedFolder) + "/" + name;
    }
}

void ReplacementTarget::passAttributesOn (int descriptor) const
{
    if (! existing)
        return;

    // Each on its own: a writer who may give the group (as its member) but not the owner still
    // gives the group. The group goes first, while the writer still owns the file.
    [[maybe_unused]] const auto groupGiven = ::fchown (descriptor, static_cast<uid_t> (-1), static_cast<gid_t> (group));
    [[maybe_unused]] const auto ownerGiven = ::fchown (descriptor, static_cast<uid_t> (owner), static_cast<gid_t> (-1));

    // What the file has now decides, however it came by it: a folder with the set-group-id bit
    // gives its own group to every new file without being asked.
    struct stat now {};
    const auto looked = ::fstat (descriptor, &now) == 0;
    const auto ownerKept = looked && now.st_uid == static_cast<uid_t> (owner);
    const auto groupKept = looked && now.st_gid == static_cast<gid_t> (group);

    // After the owner and group, whose change may clear the set-id bits.
    [[maybe_unused]] const auto kept = ::fchmod (descriptor, permissionsForReplacement (static_cast<mode_t> (mode), ownerKept, groupKept));
}
#endif
} // namespace vantor
