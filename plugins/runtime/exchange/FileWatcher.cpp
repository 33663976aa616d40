#include "exchange/FileWatcher.h"

#include "io/FileTimes.h"
#include "io/SharedFileReader.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <shlobj.h>
#else
 #include <cerrno>
 #include <pwd.h>
 #include <sys/resource.h>
 #include <unistd.h>
#endif

namespace vantor
{
namespace
{
#if ! JUCE_WINDOWS
bool isAbsolute (const char* path)
{
    return path != nullptr && path[0] == '/';
}
#endif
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
    if (stopThread (1000))
        readStorage.reset();
    lastModified = 0;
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

#if JUCE_WINDOWS
juce::File FileWatcher::getDocumentsFolder()
{
    // The personal folder as the shell reports it, redirections (OneDrive, a network share)
    // and user names beyond the ANSI code page included.
    WCHAR path[MAX_PATH] {};
    if (! SHGetSpecialFolderPathW (nullptr, path, CSIDL_PERSONAL, FALSE))
        return {};

    const juce::String documents (path);
    return juce::File::isAbsolutePath (documents) ? juce::File (documents) : juce::File();
}
#else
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
#endif

juce::File FileWatcher::getExchangeFile (const juce::String& name)
{
    const auto documents = getDocumentsFolder();
    if (documents == juce::File())
        return {};
    return documents.getChildFile ("Vantor/preferences/" + name + ".dat");
}

void FileWatcher::run()
{
    givePrecedenceToOtherThreads();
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

#if JUCE_WINDOWS
void FileWatcher::givePrecedenceToOtherThreads()
{
    // The thread started at the lowest priority, which the host's threads already preempt.
}
#else
void FileWatcher::givePrecedenceToOtherThreads()
{
    // JUCE starts a low-priority thread at the scheduler's normal weight on Linux, where a read
    // of a large file would then take half a core its host's render thread is using. Nice 10
    // leaves it about a tenth of a busy core and all of an idle one. A host already niced further
    // keeps its own value; failing, the thread stays as it is.
    constexpr int watcherNice = 10;
    const auto thread = static_cast<id_t> (gettid());
    errno = 0;
    const int current = getpriority (PRIO_PROCESS, thread);
    if (errno == 0 && current < watcherNice)
        setpriority (PRIO_PROCESS, thread, watcherNice);
}
#endif

void FileWatcher::poll()
{
    if (file == juce::File() || ! file.existsAsFile())
        return;

    const auto modified = FileTimes::getModificationTimeMs (file);
    if (modified <= lastModified)
        return;

    // A file being replaced may refuse to open: it is read at a later poll.
    const auto read = SharedFileReader::read (file, maxFileSize, readStorage);
    if (read.outcome == SharedFileReader::Outcome::notOpened)
        return;

    lastModified = modified;
    if (read.outcome == SharedFileReader::Outcome::read)
        callback (readStorage.getData(), read.numBytes);
    else
        callback (nullptr, 0);
}
} // namespace vantor
