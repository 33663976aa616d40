/*
 * Reads back, for the whole-program tests, the sequences, views and app state the program saved.
 * getSequences turns the project's XML "sequences" node into a ValueTree, and the other readers
 * take that tree (or one loaded from an exchange file) and pull out counts, the last step, a
 * step's slice ids or view sizes, through getSteps for per-sequence lookups.
 */
#include "ShowReading.h"

#include "keys/DocumentIds.h"

using namespace vantor;

namespace
{
    juce::ValueTree getSteps (const juce::ValueTree& sequences, int sequence)
    {
        // An out-of-range sequence gives an invalid child, so the result is invalid and callers
        // see no steps.
        return sequences.getChild (sequence).getChildWithName (DocumentIds::steps);
    }
}

juce::ValueTree ShowReading::getSequences (const juce::XmlElement* project)
{
    if (project == nullptr)
        return {};
    if (auto* sequences = project->getChildByName (DocumentIds::sequences.toString()))
        return juce::ValueTree::fromXml (*sequences);
    return {};
}

int ShowReading::getNumSequences (const juce::ValueTree& sequences)
{
    // -1 tells a missing tree apart from one holding no sequences.
    return sequences.isValid() ? sequences.getNumChildren() : -1;
}

int ShowReading::getLastStep (const juce::ValueTree& sequences, int sequence)
{
    const auto steps = getSteps (sequences, sequence);
    return steps.hasProperty (DocumentIds::last) ? static_cast<int> (steps[DocumentIds::last]) : -1;
}

juce::Array<juce::int64> ShowReading::getStepSliceIds (const juce::ValueTree& sequences, int sequence, int step)
{
    juce::Array<juce::int64> ids;

    // Every step node whose index matches adds its slices, so two entries for step 0 holding 101
    // and then 105 give {101, 105}.
    for (const auto& node : getSteps (sequences, sequence))
        if (node.hasType (DocumentIds::step) && static_cast<int> (node[DocumentIds::index]) == step)
            for (const auto& slice : node)
                ids.add (static_cast<juce::int64> (slice[DocumentIds::uniqueId]));

    return ids;
}

juce::Array<int> ShowReading::getSlicesPerView (const juce::ValueTree& views)
{
    juce::Array<int> counts;
    // An invalid tree has no children, so it yields an empty array.
    for (const auto& view : views)
        counts.add (view.getNumChildren());
    return counts;
}

int ShowReading::getActivePosition (const juce::XmlElement* project, const juce::Identifier& key)
{
    if (project == nullptr)
        return -1;
    // A missing project or appState reads -1, but an appState without the key reads 0.
    if (auto* state = project->getChildByName (DocumentIds::appState.toString()))
        return state->getIntAttribute (key.toString(), 0);
    return -1;
}
