#include "store/ExchangeFileWriter.h"

#include "io/AtomicFileWriter.h"
#include "io/BoundedValueTreeReader.h"
#include "io/ValueTreeStreamWriter.h"
#include "store/WorkerPriority.h"

#include <chrono>
#include <optional>
#include <utility>

namespace vantor
{
namespace
{
juce::MemoryBlock serialise (const juce::ValueTree& tree)
{
    ValueTreeStreamWriter writer;
    writer.writeTree (tree);
    return writer.takeBytes();
}

/** The file's bytes; nothing when it is missing, larger than any tree we read or unreadable. */
std::optional<juce::MemoryBlock> loadCandidate (const juce::File& file)
{
    juce::MemoryBlock existing;
    if (! file.existsAsFile() || file.getSize() > BoundedValueTreeReader::defaultMaxFileSize
        || ! file.loadFileAsData (existing))
        return std::nullopt;
    return existing;
}

juce::Result replaceAtomically (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return AtomicFileWriter::replaceWithData (file, bytes.getData(), bytes.getSize());
}
} // namespace

ExchangeFileWriter::ExchangeFileWriter (const juce::File& targetFolder, std::chrono::milliseconds retryPause,
                                        FileReplacement replacement)
    : folder (targetFolder),
      retryInterval (retryPause),
      replaceFile (replacement ? std::move (replacement) : FileReplacement (replaceAtomically))
{
}

ExchangeFileWriter::~ExchangeFileWriter()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
    }
    changed.notify_all();
    for (auto& [name, channel] : channels)
        channel->worker.join();
}

juce::File ExchangeFileWriter::getFile (const juce::String& name) const
{
    return folder.getChildFile (name + ".dat");
}

void ExchangeFileWriter::write (const juce::String& name, juce::ValueTree tree, bool onlyIfChanged)
{
    Job job;
    job.tree = std::move (tree);
    job.onlyIfChanged = onlyIfChanged;
    submit (name, std::move (job));
}

void ExchangeFileWriter::writeSerialised (const juce::String& name, juce::MemoryBlock bytes, bool onlyIfChanged)
{
    Job job;
    job.bytes = std::move (bytes);
    job.serialised = true;
    job.onlyIfChanged = onlyIfChanged;
    submit (name, std::move (job));
}

void ExchangeFileWriter::submit (const juce::String& name, Job job)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        auto& channel = channels[name];
        if (channel == nullptr)
        {
            channel = std::make_unique<Channel>();
            channel->worker = std::thread ([this, &target = *channel, file = getFile (name)]
                                           {
                                               WorkerPriority::giveWayToTheMessageThread();
                                               runChannel (target, file);
                                           });
        }
        channel->pending = std::move (job); // a write still waiting is superseded
    }
    changed.notify_all();
}

void ExchangeFileWriter::runChannel (Channel& channel, const juce::File& file)
{
    std::unique_lock<std::mutex> guard (lock);
    while (waitForWork (guard, channel))
    {
        auto job = std::move (*channel.pending);
        channel.pending.reset();
        channel.busy = true;
        guard.unlock();

        const auto outcome = perform (job, file, channel.memory);

        guard.lock();
        if (outcome.failed() && ! channel.pending.has_value())
            channel.failed = std::move (job);
        else if (job.bytes.getSize() > spare.getSize())
            spare = std::move (job.bytes);
        countOutcome (channel, file, outcome);
        channel.busy = false;
        changed.notify_all();
    }
}

void ExchangeFileWriter::countOutcome (Channel& channel, const juce::File& file, const juce::Result& outcome)
{
    if (outcome.wasOk())
    {
        channel.failedTries = 0;
        channel.toldReason.clear();
        return;
    }

    // A brief refusal (a reader holding the file on Windows) is got over by the retries; one
    // that outlasts them is the user's to know, once for each reason.
    if (++channel.failedTries >= failedTriesBeforeTelling && outcome.getErrorMessage() != channel.toldReason)
    {
        channel.toldReason = outcome.getErrorMessage();
        failuresToTell.push_back ({ file, channel.toldReason });
        triggerAsyncUpdate();
    }
}

void ExchangeFileWriter::handleAsyncUpdate()
{
    std::vector<Failure> failures;
    {
        const std::lock_guard<std::mutex> guard (lock);
        failures.swap (failuresToTell);
    }
    for (const auto& failure : failures)
        if (onLastingFailure)
            onLastingFailure (failure.file, failure.reason);
}

bool ExchangeFileWriter::waitForWork (std::unique_lock<std::mutex>& guard, Channel& channel)
{
    const auto hasWork = [&] { return channel.pending.has_value() || stopping; };

    if (channel.failed.has_value())
    {
        changed.wait_for (guard, retryInterval, hasWork);
        // A failed write is tried again after the pause, and once more when the writer closes
        // (the program quits): whatever refused it may have let go since. Newer content
        // supersedes it.
        if (! channel.pending.has_value() && ! (stopping && std::exchange (channel.triedAtClose, true)))
            channel.pending = std::move (channel.failed);
    }
    else
    {
        changed.wait (guard, hasWork);
    }

    // A write that failed again at the close is given up.
    channel.failed.reset();
    return channel.pending.has_value();
}

bool ExchangeFileWriter::isIdle() const
{
    for (const auto& [name, channel] : channels)
        if (channel->busy || channel->pending.has_value())
            return false;
    return true;
}

void ExchangeFileWriter::waitUntilIdle()
{
    std::unique_lock<std::mutex> guard (lock);
    changed.wait (guard, [this] { return isIdle(); });
}

bool ExchangeFileWriter::hasWrittenEverything() const
{
    const std::lock_guard<std::mutex> guard (lock);
    for (const auto& [name, channel] : channels)
        if (channel->failed.has_value())
            return false;
    return isIdle();
}

juce::MemoryBlock ExchangeFileWriter::takeSpareBuffer()
{
    const std::lock_guard<std::mutex> guard (lock);
    // A moved-from MemoryBlock keeps its old size without data: leave a truly empty one behind.
    return std::exchange (spare, juce::MemoryBlock());
}

bool ExchangeFileWriter::holdsEquivalentContent (const juce::File& file, Job& job, FileMemory& memory)
{
    auto existing = loadCandidate (file);
    if (! existing.has_value())
    {
        memory = {};
        return false;
    }
    if (*existing == job.bytes)
    {
        if (! memory.known || *existing != memory.onDisk)
            memory = { true, std::move (*existing), {} };
        return true;
    }

    // While the file holds what this writer last found or put there, its content is known: new
    // bytes equal to those already judged equivalent are, and any other bytes differ (a tree
    // serialises to the same bytes every time). Parsing both sides costs far more than the
    // write it might save.
    if (memory.known && *existing == memory.onDisk)
        return job.bytes == memory.sameContent;

    // Someone else's file, or the first look at it: values of different types compare by their
    // text, so a document read back from XML matches the one it was saved from. A damaged file
    // holds nothing.
    auto newTree = job.tree.isValid() ? job.tree : BoundedValueTreeReader::read (job.bytes.getData(), job.bytes.getSize());
    const bool equivalent = BoundedValueTreeReader::read (existing->getData(), existing->getSize()).isEquivalentTo (newTree);
    memory.known = true;
    memory.onDisk = std::move (*existing);
    memory.sameContent = equivalent ? job.bytes : juce::MemoryBlock();
    return equivalent;
}

juce::Result ExchangeFileWriter::perform (Job& job, const juce::File& file, FileMemory& memory) const
{
    if (! job.serialised)
    {
        job.bytes = serialise (job.tree);
        job.serialised = true;
    }
    if (! job.onlyIfChanged)
        return writeBytes (job, file);

    if (holdsEquivalentContent (file, job, memory))
        return juce::Result::ok();
    if (const auto written = writeBytes (job, file); written.failed())
        return written;

    // The written bytes are remembered instead of handed back; the ones they replace go back.
    memory.known = true;
    std::swap (memory.onDisk, job.bytes);
    memory.sameContent = juce::MemoryBlock();
    return juce::Result::ok();
}

juce::Result ExchangeFileWriter::writeBytes (const Job& job, const juce::File& file) const
{
    file.getParentDirectory().createDirectory();
    return replaceFile (file, job.bytes);
}
} // namespace vantor
