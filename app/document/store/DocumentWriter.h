#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <optional>
#include <thread>

namespace vantor
{
/** Writes a show document to disk: the "data" child in the binary stream form to its own file
    and the rest as the project XML, each replaced atomically.

    A write can run on the writer's own thread, one at a time: building the XML of a large show
    takes long enough to freeze the window. Its outcome stays with the writer until finish()
    collects it; onFinished tells the message thread that it is ready. Destruction waits for a
    running write. */
class DocumentWriter : private juce::AsyncUpdater
{
public:
    /** The files one write replaces. */
    struct Targets
    {
        juce::File project;
        juce::File verts;
    };

    /** How one write went; `edit` is the caller's count of edits the written content holds. */
    struct Outcome
    {
        Targets targets;
        juce::Result project = juce::Result::ok();
        juce::Result verts = juce::Result::ok();
        juce::uint64 edit = 0;
    };

    DocumentWriter() = default;
    ~DocumentWriter() override;

    /** Writes the document now, on the calling thread. */
    static Outcome write (const juce::ValueTree& document, const Targets& targets);

    /** Starts writing on the writer's thread; the tree belongs to the write from now on.
        Message thread only, and only while not busy. */
    void startWriting (juce::ValueTree snapshot, Targets targets, juce::uint64 edit);

    /** Whether a write was started whose outcome has not been collected. */
    bool isBusy() const noexcept { return worker.joinable(); }

    /** Waits for a started write and hands over its outcome; nullopt when none was started. */
    std::optional<Outcome> finish();

    /** Called on the message thread when a started write is done, unless finish() came first. */
    std::function<void()> onFinished;

private:
    void handleAsyncUpdate() override;

    std::thread worker;
    Outcome outcome; // the worker's until it is joined

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DocumentWriter)
};
} // namespace vantor
