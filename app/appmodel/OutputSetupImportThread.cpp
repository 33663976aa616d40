#include "OutputSetupImportThread.h"

#include "model/SlicesExchange.h"
#include "pattern/FactoryGrid.h"
#include "store/WorkerPriority.h"

namespace vantor
{
OutputSetupImportThread::OutputSetupImportThread (juce::File file, int snap, std::function<void (float)> progress,
                                                  std::function<void (OutputSetupContent)> finished)
    : juce::Thread ("Output Setup Import"),
      setupFile (std::move (file)),
      gridSnap (snap),
      onProgress (std::move (progress)),
      onFinished (std::move (finished))
{
    // Made here, on the message thread, so the worker only ever copies it.
    selfReference = this;
    startThread();
}

OutputSetupImportThread::~OutputSetupImportThread()
{
    signalThreadShouldExit();
    // The parse itself cannot be interrupted; every other step checks the stop request.
    stopThread (-1);
}

void OutputSetupImportThread::run()
{
    // The window goes on painting and answering while the setup is read beside it.
    WorkerPriority::giveWayToTheMessageThread();
    auto content = OutputSetupContent::read (setupFile, [this] (float fraction)
    {
        if (threadShouldExit())
            return false;
        latestFraction = fraction;
        if (! progressPending.exchange (true))
        {
            post ([] (OutputSetupImportThread& thread)
            {
                thread.progressPending = false;
                if (thread.onProgress)
                    thread.onProgress (thread.latestFraction);
            });
        }
        return true;
    });

    if (threadShouldExit())
        content = {};
    else if (content.readable)
        prepareForTheMessageThread (content);

    post ([shared = std::make_shared<OutputSetupContent> (std::move (content))] (OutputSetupImportThread& thread)
    {
        // The owner may destroy this object from inside the call.
        const auto finished = thread.onFinished;
        finished (std::move (*shared));
    });
}

void OutputSetupImportThread::prepareForTheMessageThread (OutputSetupContent& content) const
{
    // What the message thread would otherwise make from the setup once it is taken.
    content.slicesFile = SlicesExchange::serialise (content.screenTrees);
    content.setupIds = ViewsExchange::readSetupIds (content.screenTrees);
    content.sliceItems = SliceItems (content.screens);

    auto slices = std::make_shared<juce::Array<Slice>>();
    for (const auto& screen : content.storedScreens)
        slices->addArray (screen.slices);

    // What the grid of a view that shows every slice becomes once the setup is in use.
    content.derivedGrid = std::make_shared<FactoryGrid> (gridSnap);
    content.derivedGrid->setSlices (*slices);
    content.storedSlices = std::move (slices);
}

void OutputSetupImportThread::post (std::function<void (OutputSetupImportThread&)> call)
{
    juce::MessageManager::callAsync ([reference = selfReference, call = std::move (call)]
    {
        if (auto* thread = reference.get())
            call (*thread);
    });
}
} // namespace vantor
