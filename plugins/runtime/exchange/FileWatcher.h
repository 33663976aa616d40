#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace vantor
{
/** Polls one exchange file's modification time (in milliseconds) and, when it grew, reads the
    file and hands its bytes to the callback on the watcher's own thread.

    A missing file, a directory or unreadable attributes read nothing; a file that cannot be opened
    is tried again at the next poll; a file larger than maxFileSize or unreadable hands on no
    bytes. The callback parses them with a bounded reader, never by trusting the counts they
    hold. An empty file path watches nothing. */
class FileWatcher : public juce::Thread
{
public:
    /** The largest exchange file read; a bigger one counts as damaged. */
    static constexpr juce::int64 maxFileSize = juce::int64 (64) * 1024 * 1024;

    FileWatcher();
    explicit FileWatcher (juce::File fileToWatch);
    ~FileWatcher() override;

    /** Receives the bytes of each read (none: null and 0), valid for the call only. Assign only
        while the thread is not running. */
    std::function<void (const void* data, size_t numBytes)> callback;

    /** Starts the thread at low priority, unless it is running: the host's threads (its render
        thread) come first, so reading a large file never slows their frames. */
    void start();
    /** Stops the thread (1000 ms timeout) and forgets the last read and its storage, so a later
        start reads the file again. */
    void stop();

    /** Changes the watched file; ignored while the thread runs. */
    void setFile (const juce::File& fileToWatch);
    juce::File getFile() const { return file; }

    /** The time between polls (1000 ms); ignored while the thread runs. */
    void setPollInterval (int milliseconds);
    int getPollInterval() const noexcept { return pollInterval; }

    /** The user's Documents folder (on Windows the shell's personal folder), or an empty File
        when it cannot be resolved (no home folder, one given as an empty or relative path, or a
        shell that reports none): a watcher must then watch nothing rather than a folder
        relative to wherever the host happens to run. */
    static juce::File getDocumentsFolder();
    /** Documents + "Vantor/preferences/" + name + ".dat"; empty when Documents is unresolved. */
    static juce::File getExchangeFile (const juce::String& name);

    void run() override;

private:
    /** Lowers the calling watcher thread below the host's threads, so that reading a large file
        slows no frame (platform-specific). */
    static void givePrecedenceToOtherThreads();
    /** One poll: reads the file when its modification time grew. */
    void poll();

    juce::File file;
    int pollInterval = 1000;
    juce::int64 lastModified = 0;
    // Every read goes into this block; it keeps the size of the largest file read (at most
    // maxFileSize), so that a large file rewritten after each edit is read without fresh pages.
    juce::MemoryBlock readStorage;

    JUCE_DECLARE_NON_COPYABLE (FileWatcher)
};
} // namespace vantor
