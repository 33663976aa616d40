#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The view operations of the model. */
class ViewManager
{
public:
    /** The "id" of every child of `list`, in order, as 64-bit integers (text or number alike);
        empty for an invalid tree. */
    static juce::Array<juce::int64> readIds (const juce::ValueTree& list);

    /** The "views.dat" tree, built from the document's "views" and "screens" children and not
        part of the document: a "views" root with one "view" per view ("name" and "id" copied as
        stored) holding one "item" {"id" = the slice's "uniqueId" as decimal text} per slice the
        view shows, in setup order. A view shows a slice when it lists both the slice and the
        slice's screen. */
    static juce::ValueTree createExchangeTree (const juce::ValueTree& views, const juce::ValueTree& screens);
};
