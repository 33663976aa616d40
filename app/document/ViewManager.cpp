/*
 * Turns the document's views and screens into the flat "views.dat" tree. Screen and slice ids are
 * read once, then each view's listed screen and slice ids filter them in setup order.
 */
#include "ViewManager.h"

#include "DocumentIds.h"

namespace
{
const juce::Identifier viewType { "view" };
const juce::Identifier itemType { "item" };
const juce::Identifier nameKey { "name" };
const juce::Identifier uniqueIdKey { "uniqueId" };
const juce::Identifier screensList { "screens" };
const juce::Identifier slicesList { "slices" };

/** A screen's id and its slices' ids in order: all the exchange tree needs of a screen record
    (every child of a screen reads as one of its slices). */
struct ScreenIds
{
    juce::int64 screen;
    juce::Array<juce::int64> slices;
};

juce::Array<ScreenIds> readScreenIds (const juce::ValueTree& screens)
{
    juce::Array<ScreenIds> result;
    for (const auto& screen : screens)
    {
        // Ids come from int64 casts of the stored value, so a missing uniqueId reads as 0.
        ScreenIds ids { static_cast<juce::int64> (screen[uniqueIdKey]), {} };
        for (const auto& slice : screen)
            ids.slices.add (static_cast<juce::int64> (slice[uniqueIdKey]));
        result.add (std::move (ids));
    }
    return result;
}

void copyPropertyIfPresent (const juce::ValueTree& from, juce::ValueTree& to, const juce::Identifier& key)
{
    // Absent properties stay absent instead of becoming empty values.
    if (from.hasProperty (key))
        to.setProperty (key, from[key], nullptr);
}
} // namespace

juce::Array<juce::int64> ViewManager::readIds (const juce::ValueTree& list)
{
    juce::Array<juce::int64> ids;
    for (const auto& item : list)
        ids.add (static_cast<juce::int64> (item[DocumentIds::id]));
    return ids;
}

juce::ValueTree ViewManager::createExchangeTree (const juce::ValueTree& views, const juce::ValueTree& screens)
{
    const auto setup = readScreenIds (screens);
    juce::ValueTree result (DocumentIds::views);

    for (const auto& view : views)
    {
        // Children of any other type are skipped and produce no entry.
        if (! view.hasType (viewType))
            continue;

        juce::ValueTree exchanged (viewType);
        copyPropertyIfPresent (view, exchanged, nameKey);
        copyPropertyIfPresent (view, exchanged, DocumentIds::id);

        // A missing list child is an invalid tree, so readIds returns an empty array and the view
        // gets no items.
        const auto shownScreens = readIds (view.getChildWithName (screensList));
        const auto shownSlices = readIds (view.getChildWithName (slicesList));
        // Iterating the setup rather than the view's lists puts items in screen-then-slice order;
        // a slice listed without its screen is left out.
        for (const auto& screen : setup)
        {
            if (! shownScreens.contains (screen.screen))
                continue;
            for (const auto slice : screen.slices)
                if (shownSlices.contains (slice))
                    exchanged.appendChild (juce::ValueTree (itemType, { { DocumentIds::id, juce::String (slice) } }), nullptr);
        }
        result.appendChild (exchanged, nullptr);
    }
    return result;
}
