/*
 * Mounts a 512 KiB tmpfs over a folder inside a thread's own mount namespace and runs the test's
 * work there. It also provides helpers that fill that file system down to an exact free byte count
 * and read its free space.
 */
#include "TinyDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <thread>
#include <vector>

bool TinyDisk::run (const juce::File& folder, const std::function<void()>& work)
{
    bool mounted = false;
    std::thread ([&]
    {
        const auto* path = folder.getFullPathName().toRawUTF8();
        // Only this thread sees the mounts made from now on.
        if (unshare (CLONE_NEWNS) != 0 || mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        // This is written only on the worker thread and read after join, and the join orders the
        // two.
        mounted = mount ("tmpfs", path, "tmpfs", 0, "size=512k") == 0;
        if (! mounted)
            return;
        work();
        umount2 (path, MNT_DETACH);
    }).join();
    return mounted;
}

bool TinyDisk::leaveFree (const juce::File& folder, size_t bytesFree)
{
    const auto descriptor = open (folder.getChildFile ("filler").getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    const std::vector<char> page (pageBytes, 'f');
    off_t size = 0;
    // Pages are written until write stops returning bytes, which on the full file system means no
    // block is left.
    for (ssize_t written = 0; (written = write (descriptor, page.data(), page.size())) > 0;)
        size += written;
    // Shrinking the filler by bytesFree gives back that many bytes: with 8192 it returns two
    // pages.
    const bool shrunk = ftruncate (descriptor, size - static_cast<off_t> (bytesFree)) == 0;
    return close (descriptor) == 0 && shrunk && freeBytes (folder) == static_cast<juce::int64> (bytesFree);
}

juce::int64 TinyDisk::freeBytes (const juce::File& folder)
{
    struct statvfs info {};
    if (statvfs (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return -1;
    // f_bavail counts the blocks free to unprivileged users; multiplying by the fragment size
    // gives bytes.
    return static_cast<juce::int64> (info.f_bavail) * static_cast<juce::int64> (info.f_frsize);
}
