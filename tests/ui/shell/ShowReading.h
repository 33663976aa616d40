#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** What the whole-program tests read back from the program's files: the "sequences" tree of
    "sequences.dat" or of the project, and the project's active position. Missing parts read as
    -1 or empty, so a test fails on the value rather than on the reading. */
namespace ShowReading
{
    /** The "sequences" node of a project document, converted to a tree. */
    juce::ValueTree getSequences (const juce::XmlElement* project);

    int getNumSequences (const juce::ValueTree& sequences);

    /** The sequence's last step number ("steps" "last"). */
    int getLastStep (const juce::ValueTree& sequences, int sequence);

    /** The slice ids of the step, in order. */
    juce::Array<juce::int64> getStepSliceIds (const juce::ValueTree& sequences, int sequence, int step);

    /** The number of slices each view of a "views.dat" tree lists, in view order. */
    juce::Array<int> getSlicesPerView (const juce::ValueTree& views);

    /** "activeSequence" or "activeStep" of the project's "appState"; missing reads as 0, as the
        program reads it (undoing the start-up's move to sequence 0 removes both). */
    int getActivePosition (const juce::XmlElement* project, const juce::Identifier& key);
}
