#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vantor
{
/** Writes the exchange files (one ValueTree each, in JUCE's binary stream form) off the message
    thread.

    Each file has its own worker thread, so writes of one file happen one after another and in
    the order they were asked for; a request made while an earlier one of the same file still
    waits replaces it. The newest requested content is therefore what remains on disk, and an
    older job can never overwrite a newer one. A write replaces the file through a temporary
    file and an atomic rename; one that fails leaves the file as it was and is tried again every
    half second until it lands or newer content replaces it, so that the last edit before a pause
    still reaches the plugins once whatever held the file lets go. A file whose writes keep
    failing (failedTriesBeforeTelling tries in a row, some seconds at the usual pace) is reported
    through onLastingFailure, with the system's reason. Destruction waits for every requested
    write, and tries a failed one once more before it gives it up: the room a full disk lacked
    may have been made since the last retry.

    A write asked for only if the content changed compares bytes while the file still holds
    what its worker last found or wrote there; a file someone else changed is read back and
    compared as trees. */
class ExchangeFileWriter : private juce::AsyncUpdater
{
public:
    /** The pause before a failed write is tried again. */
    static constexpr std::chrono::milliseconds defaultRetryInterval { 500 };

    /** Failed tries in a row (the first and its retries, or newer content) after which a file
        counts as one that cannot be written. */
    static constexpr int failedTriesBeforeTelling = 8;

    /** Replaces a file's content with the bytes, whole or not at all, and says why it could
        not. Called on the workers, one try at a time per file. */
    using FileReplacement = std::function<juce::Result (const juce::File& file, const juce::MemoryBlock& bytes)>;

    /** Writes "<name>.dat" files into this folder (created when missing). `replaceFile` stands
        in for AtomicFileWriter's replacement where a test counts or fails the tries. */
    explicit ExchangeFileWriter (const juce::File& folder, std::chrono::milliseconds retryInterval = defaultRetryInterval,
                                 FileReplacement replaceFile = {});
    ~ExchangeFileWriter() override;

    /** Called on the message thread with a file and the reason its last write failed, once it
        has failed failedTriesBeforeTelling tries in a row, and again whenever the reason
        changes while it keeps failing. A write that lands ends the run. Set before the first
        write. */
    std::function<void (const juce::File& file, const juce::String& reason)> onLastingFailure;

    /** Writes the tree, serialised on the worker. Nothing else may hold the tree: it belongs to
        the write from now on. With `onlyIfChanged` the file is left alone (keeping its
        modification time) when it already holds an equivalent tree. */
    void write (const juce::String& name, juce::ValueTree tree, bool onlyIfChanged);

    /** The same for a tree already serialised in the binary stream form. */
    void writeSerialised (const juce::String& name, juce::MemoryBlock bytes, bool onlyIfChanged);

    /** The largest serialised buffer a finished write left behind (empty when there is none),
        for the next serialisation to write into instead of fresh memory. */
    juce::MemoryBlock takeSpareBuffer();

    /** Blocks until every write requested so far has been tried (a failed one is retried
        later without being waited for). */
    void waitUntilIdle();

    /** Whether every file holds the newest content asked for it: no write waits, runs or
        failed. */
    bool hasWrittenEverything() const;

    /** The file a name is written to. */
    juce::File getFile (const juce::String& name) const;

private:
    struct Job
    {
        juce::ValueTree tree;    // when not yet serialised
        juce::MemoryBlock bytes; // when serialised
        bool serialised = false;
        bool onlyIfChanged = false;
    };

    /** What the worker knows of its file: the bytes it found there or put there last, and the
        newest bytes it was asked for that it found equivalent to those. Worker thread only. */
    struct FileMemory
    {
        bool known = false;
        juce::MemoryBlock onDisk;
        juce::MemoryBlock sameContent;
    };

    struct Channel
    {
        FileMemory memory;
        std::optional<Job> pending;
        std::optional<Job> failed; // tried again after a pause unless newer content comes first
        bool busy = false;
        int failedTries = 0;       // in a row, whatever content they were for
        bool triedAtClose = false; // the last try of a failed write, made while closing
        juce::String toldReason;   // reported in this run of failures
        std::thread worker;
    };

    struct Failure
    {
        juce::File file;
        juce::String reason;
    };

    void submit (const juce::String& name, Job job);
    void runChannel (Channel& channel, const juce::File& file);
    void countOutcome (Channel& channel, const juce::File& file, const juce::Result& outcome);
    bool isIdle() const;
    bool waitForWork (std::unique_lock<std::mutex>& guard, Channel& channel);
    juce::Result perform (Job& job, const juce::File& file, FileMemory& memory) const;
    static bool holdsEquivalentContent (const juce::File& file, Job& job, FileMemory& memory);
    juce::Result writeBytes (const Job& job, const juce::File& file) const;
    void handleAsyncUpdate() override;

    const juce::File folder;
    const std::chrono::milliseconds retryInterval;
    const FileReplacement replaceFile;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::map<juce::String, std::unique_ptr<Channel>> channels;
    juce::MemoryBlock spare;
    std::vector<Failure> failuresToTell;
    bool stopping = false;

    JUCE_DECLARE_NON_COPYABLE (ExchangeFileWriter)
};
} // namespace vantor
