#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <memory>

/** Keeps the show document in memory and owns its undo history.

    The document is one ValueTree whose root type is "Vantor"; its top-level children are created
    on first use through getOrCreateChild. */
class FileLess : private juce::Timer
{
public:
    explicit FileLess (const juce::String& minimumVersion);
    ~FileLess() override;

    /** The first child of the document root with this type, appended first when there is none.
        The creation is recorded by the undo manager once that exists. */
    juce::ValueTree getOrCreateChild (const juce::Identifier& type);

    /** The whole document tree. */
    juce::ValueTree getDocument() const { return document; }

protected:
    /** The undo manager, or nullptr while nobody has asked for one yet. */
    juce::UndoManager* getExistingUndoManager() const noexcept { return undoManager.get(); }

    /** Creates the undo manager with JUCE's defaults on the first call. */
    juce::UndoManager& getOrCreateUndoManager();

    std::unique_ptr<juce::UndoManager> undoManager;
    juce::ValueTree document { "Vantor" };
    juce::String minimumVersion;

private:
    void timerCallback() override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileLess)
};
