#include "store/ExchangeFileWriter.h"

#include "io/AtomicFileWriter.h"
#include "io/BoundedValueTreeReader.h"
#include "io/ValueTreeStreamWriter.h"

#include <chrono>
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

/** Whether the file already holds a tree equivalent to the new one (values of different types
    compare by their text, so a document read back from XML matches the one it was saved
    from). A file that is missing, unreadable or damaged holds nothing. */
bool holdsEquivalentTree (const juce::File& file, const juce::MemoryBlock& newBytes, juce::ValueTree newTree)
{
    juce::MemoryBlock existing;
    if (! file.existsAsFile() || file.getSize() > BoundedValueTreeReader::defaultMaxFileSize
        || ! file.loadFileAsData (existing))
        return false;
    if (existing == newBytes)
        return true;

    if (! newTree.isValid())
        newTree = BoundedValueTreeReader::read (newBytes.getData(), newBytes.getSize());
    return BoundedValueTreeReader::read (existing.getData(), existing.getSize()).isEquivalentTo (newTree);
}
} // namespace

ExchangeFileWriter::ExchangeFileWriter (const juce::File& targetFolder)
    : folder (targetFolder)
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
                                           { runChannel (target, file); });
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

        const bool written = perform (job, file);

        guard.lock();
        if (! written && ! channel.pending.has_value())
            channel.failed = std::move (job);
        else if (job.bytes.getSize() > spare.getSize())
            spare = std::move (job.bytes);
        channel.busy = false;
        changed.notify_all();
    }
}

bool ExchangeFileWriter::waitForWork (std::unique_lock<std::mutex>& guard, Channel& channel)
{
    constexpr auto retryInterval = std::chrono::milliseconds (500);
    const auto hasWork = [&] { return channel.pending.has_value() || stopping; };

    if (channel.failed.has_value())
    {
        if (! changed.wait_for (guard, retryInterval, hasWork))
            channel.pending = std::move (channel.failed);
    }
    else
    {
        changed.wait (guard, hasWork);
    }

    // Newer content supersedes a failed write; at the end a failing one is given up.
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

juce::MemoryBlock ExchangeFileWriter::takeSpareBuffer()
{
    const std::lock_guard<std::mutex> guard (lock);
    // A moved-from MemoryBlock keeps its old size without data: leave a truly empty one behind.
    return std::exchange (spare, juce::MemoryBlock());
}

bool ExchangeFileWriter::perform (Job& job, const juce::File& file)
{
    if (! job.serialised)
    {
        job.bytes = serialise (job.tree);
        job.serialised = true;
    }
    if (job.onlyIfChanged && holdsEquivalentTree (file, job.bytes, job.tree))
        return true;

    file.getParentDirectory().createDirectory();
    return AtomicFileWriter::replaceWithData (file, job.bytes.getData(), job.bytes.getSize());
}
} // namespace vantor
