/*
 * Holds the document tree and an undo manager that is only created on request.
 */
#include "FileLess.h"

FileLess::FileLess (const juce::String& minimumVersionToRead)
    : minimumVersion (minimumVersionToRead)
{
}

FileLess::~FileLess() = default;

juce::ValueTree FileLess::getOrCreateChild (const juce::Identifier& type)
{
    auto child = document.getChildWithName (type);
    if (! child.isValid())
    {
        child = juce::ValueTree (type);
        // While no undo manager exists, the null pointer leaves this append unrecorded.
        document.appendChild (child, undoManager.get());
    }
    return child;
}

juce::UndoManager& FileLess::getOrCreateUndoManager()
{
    // Created on the first request only.
    if (undoManager == nullptr)
        undoManager = std::make_unique<juce::UndoManager>();
    return *undoManager;
}
