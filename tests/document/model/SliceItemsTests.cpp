/*
 * Checks that SliceItems, built from a list of screens, hands back for each id asked a tree
 * equivalent to SliceItems::make of that id. The tree must be held by nothing else and never be
 * one already handed out. This holds whether the id is on a screen, asked again, listed on two
 * screens, or missing from the setup.
 */
#include "model/SliceItems.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantor;

namespace
{
// Builds one bare Slice per id, with only uniqueId set, in the order given.
Screen screenOf (std::initializer_list<juce::int64> sliceIds)
{
    Screen screen;
    for (const auto id : sliceIds)
    {
        Slice slice;
        slice.uniqueId = id;
        screen.slices.add (slice);
    }
    return screen;
}
} // namespace

// A tree has one parent at most: an item handed out twice would leave an earlier list short.
TEST (SliceItems, HandsOutEachItemOnceInTheFormMadeOnTheSpot)
{
    const auto lowest = std::numeric_limits<juce::int64>::min();
    struct Case
    {
        const char* name;
        juce::Array<Screen> screens;
        juce::Array<juce::int64> asked;
    };
    // Cases repeat ids both in the asked list and across screens; for example, id 5 sits on two
    // screens and is asked three times. The lowest int64 and 0 cover ids that are absent from the
    // only screen.
    const Case cases[] = {
        { "nothing prepared", {}, { 1, 1, 2 } },
        { "every slice once", { screenOf ({ 3, 1 }), screenOf ({ 2 }) }, { 1, 2, 3 } },
        { "asked again", { screenOf ({ 3, 1 }) }, { 1, 1, 3, 1 } },
        { "a slice named twice", { screenOf ({ 5, -7 }), screenOf ({ 5 }) }, { 5, 5, 5, -7 } },
        { "ids not in the setup", { screenOf ({ 4 }) }, { 42, lowest, 4, 0 } },
    };

    for (const auto& c : cases)
    {
        SliceItems items (c.screens);
        juce::Array<juce::ValueTree> handedOut;
        for (const auto id : c.asked)
        {
            auto item = items.take (id);
            EXPECT_TRUE (item.isEquivalentTo (SliceItems::make (id))) << c.name << ": " << id;
            // The local item is one reference, so a count of one means SliceItems keeps no other
            // hold on the tree.
            EXPECT_EQ (item.getReferenceCount(), 1) << c.name << ": " << id << " is held elsewhere";
            EXPECT_FALSE (handedOut.contains (item)) << c.name << ": " << id << " handed out twice";
            handedOut.add (item);
        }
    }
}
