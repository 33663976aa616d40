/*
 * Writes a show document to its two files, either at once through the static write or on a worker
 * thread started by startWriting. The worker stores its Outcome, then posts an async update, and
 * handleAsyncUpdate calls onFinished on the message thread. finish joins the worker, hands over
 * the outcome and cancels a still-pending update.
 */
#include "store/DocumentWriter.h"
#include "keys/DocumentIds.h"

#include "io/AtomicFileWriter.h"
#include "store/WorkerPriority.h"

namespace vantor
{
DocumentWriter::~DocumentWriter()
{
    // Joining here keeps a joinable std::thread from being destroyed, which would terminate the
    // program.
    finish();
}

DocumentWriter::Outcome DocumentWriter::write (const juce::ValueTree& document, const Targets& targets)
{
    Outcome result;
    result.targets = targets;
    if (const auto data = document.getChildWithName (DocumentIds::data); data.isValid())
    {
        juce::MemoryOutputStream bytes;
        data.writeToStream (bytes);
        result.verts = AtomicFileWriter::replaceWithData (targets.verts, bytes.getData(), bytes.getDataSize());
    }

    // The whole tree becomes XML first; its data child is then dropped, since it went to the verts
    // file.
    auto xml = document.createXml();
    for (auto* child : xml->getChildIterator())
    {
        if (child->getTagName() == DocumentIds::data.toString())
        {
            xml->removeChildElement (child, true);
            break;
        }
    }

    result.project = AtomicFileWriter::replaceWithXml (targets.project, *xml);
    return result;
}

void DocumentWriter::startWriting (juce::ValueTree snapshot, Targets targets, juce::uint64 edit)
{
    jassert (! isBusy());
    worker = std::thread ([this, snapshot = std::move (snapshot), targets = std::move (targets), edit]() mutable
                          {
                              WorkerPriority::giveWayToTheMessageThread();
                              outcome = write (snapshot, targets);
                              outcome.edit = edit;
                              // The copy of a large show takes long to free: that happens here,
                              // before the message thread is told and joins this thread.
                              snapshot = {};
                              triggerAsyncUpdate();
                          });
}

std::optional<DocumentWriter::Outcome> DocumentWriter::finish()
{
    if (! isBusy())
        return std::nullopt;

    worker.join();
    // The outcome is handed over here, so the worker's queued notice is dropped.
    cancelPendingUpdate();
    return outcome;
}

void DocumentWriter::handleAsyncUpdate()
{
    // When finish already joined, isBusy is false and no callback runs.
    if (isBusy() && onFinished)
        onFinished();
}
} // namespace vantor
