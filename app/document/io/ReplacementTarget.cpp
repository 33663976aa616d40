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

void ReplacementTarget::passAttributesOn (const juce::File& written) const
{
    juce::ignoreUnused (written);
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

void ReplacementTarget::passAttributesOn (const juce::File& written) const
{
    if (! existing)
        return;

    const auto* path = written.getFullPathName().toRawUTF8();
    // Giving a file to another owner, or to a group its writer is not in, takes privileges that
    // most users lack: the file then stays the writer's, as any new file would be.
    [[maybe_unused]] const auto given = ::chown (path, static_cast<uid_t> (owner), static_cast<gid_t> (group));
    // After the owner, whose change may clear the set-id bits.
    [[maybe_unused]] const auto kept = ::chmod (path, static_cast<mode_t> (mode));
}
#endif
} // namespace vantor
