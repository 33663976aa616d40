#include "store/ExchangeFileWriter.h"

#include "io/AtomicFileWriter.h"
#include "io/BoundedValueTreeReader.h"
#include "io/ValueTreeStreamWriter.h"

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
    for (;;)
    {
        changed.wait (guard, [&] { return channel.pending.has_value() || stopping; });
        if (! channel.pending.has_value())
            return; // stopping, and every requested write is done

        auto job = std::move (*channel.pending);
        channel.pending.reset();
        channel.busy = true;
        guard.unlock();

        auto spent = perform (std::move (job), file);

        guard.lock();
        if (spent.getSize() > spare.getSize())
            spare = std::move (spent);
        channel.busy = false;
        changed.notify_all();
    }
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

juce::MemoryBlock ExchangeFileWriter::perform (Job job, const juce::File& file)
{
    auto bytes = job.serialised ? std::move (job.bytes) : serialise (job.tree);
    if (job.onlyIfChanged && holdsEquivalentTree (file, bytes, job.tree))
        return bytes;

    // A failed write is dropped: the file keeps its previous content and the next write of it
    // tries again.
    file.getParentDirectory().createDirectory();
    AtomicFileWriter::replaceWithData (file, bytes.getData(), bytes.getSize());
    return bytes;
}
} // namespace vantor
