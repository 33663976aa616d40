#include "exchange/FileWatcher.h"

#include "io/BoundedValueTreeReader.h"
#include "io/FileTimes.h"

#include <pwd.h>
#include <unistd.h>

namespace vantor
{
namespace
{
/** Reads one tree from an opened stream, refusing files beyond the size limit. */
juce::ValueTree readTree (juce::FileInputStream& stream)
{
    const auto size = stream.getTotalLength();
    if (size <= 0 || size > FileWatcher::maxFileSize)
        return {};

    juce::MemoryBlock bytes;
    if (stream.readIntoMemoryBlock (bytes, static_cast<ssize_t> (size)) != static_cast<size_t> (size))
        return {};
    return BoundedValueTreeReader::read (bytes.getData(), bytes.getSize());
}

bool isAbsolute (const char* path)
{
    return path != nullptr && path[0] == '/';
}
} // namespace

FileWatcher::FileWatcher() : FileWatcher (juce::File())
{
}

FileWatcher::FileWatcher (juce::File fileToWatch)
    : juce::Thread ("FileWatcher"),
      file (std::move (fileToWatch))
{
}

FileWatcher::~FileWatcher()
{
    stop();
}

void FileWatcher::start()
{
    if (! isThreadRunning())
        startThread (juce::Thread::Priority::low);
}

void FileWatcher::stop()
{
    stopThread (1000);
    lastModified = 0;
    tree = {};
}

void FileWatcher::setFile (const juce::File& fileToWatch)
{
    if (! isThreadRunning())
        file = fileToWatch;
}

void FileWatcher::setPollInterval (int milliseconds)
{
    if (! isThreadRunning())
        pollInterval = juce::jmax (1, milliseconds);
}

juce::File FileWatcher::getDocumentsFolder()
{
    // JUCE would expand an empty HOME to "/" and a relative one against the working directory.
    if (const char* home = std::getenv ("HOME"))
    {
        if (! isAbsolute (home))
            return {};
    }
    else
    {
        const auto* user = getpwuid (getuid());
        if (user == nullptr || ! isAbsolute (user->pw_dir))
            return {};
    }

    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return documents.getFullPathName().startsWithChar ('/') ? documents : juce::File();
}

juce::File FileWatcher::getExchangeFile (const juce::String& name)
{
    const auto documents = getDocumentsFolder();
    if (documents == juce::File())
        return {};
    return documents.getChildFile ("Vantor/preferences/" + name + ".dat");
}

void FileWatcher::run()
{
    while (! threadShouldExit())
    {
        if (! callback)
        {
            wait (100);
            continue;
        }
        poll();
        wait (pollInterval);
    }
}

void FileWatcher::poll()
{
    if (file == juce::File() || ! file.existsAsFile())
        return;

    const auto modified = FileTimes::getModificationTimeMs (file);
    if (modified <= lastModified)
        return;

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return;

    lastModified = modified;
    tree = readTree (stream);
    callback (tree);
    tree = {};
}
} // namespace vantor
