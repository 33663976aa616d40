/*
 * Builds the "views.dat" content: one "view" per view with its name and id, and one "item" per
 * slice it shows. createTree builds it as a tree. serialise writes it as bytes and keeps one
 * serialised Part per view, tagged with that view's ViewRevisions number, so only views whose
 * number moved are written again. followSetup keeps each screen's id and slice ids current by
 * listening to the screens node, and it uses an offered id list when that list matches. Any change
 * of those ids drops every Part, since the slices a view shows depend on the setup.
 */
#include "model/ViewsExchange.h"

#include "io/ValueTreeStreamWriter.h"
#include "keys/DocumentIds.h"
#include "model/ExchangeValueForm.h"
#include "model/IdLookup.h"
#include "model/SliceItems.h"
#include "model/SlicesExchange.h"
#include "model/View.h"

#include <algorithm>
#include <utility>

namespace vantor
{
namespace
{
// A missing name or id stays missing instead of being written as an empty value.
void copyPropertyIfPresent (const juce::ValueTree& from, juce::ValueTree& to, const juce::Identifier& key)
{
    if (from.hasProperty (key))
        to.setProperty (key, ExchangeValueForm::of (key, from[key]), nullptr);
}

/** The exchanged view without its items: "name" and "id" in the form of ExchangeValueForm. */
juce::ValueTree makeExchangedView (const juce::ValueTree& view)
{
    juce::ValueTree exchanged (DocumentIds::view);
    copyPropertyIfPresent (view, exchanged, DocumentIds::name);
    copyPropertyIfPresent (view, exchanged, DocumentIds::id);
    return exchanged;
}

/** The slices the view shows, in setup order: those it lists whose screen it lists too. */
juce::Array<juce::int64> shownSlices (const View& view, const juce::Array<ViewsExchange::ScreenIds>& setup)
{
    // For example, a view listing screen 1 and slices 10 and 20, with a setup of screen 1 {10, 11}
    // and screen 2 {20}, shows only [10].
    const IdLookup listedScreens (view.screens);
    const IdLookup listedSlices (view.slices);

    juce::Array<juce::int64> shown;
    for (const auto& screen : setup)
    {
        if (listedScreens.count (screen.screen) == 0)
            continue;
        for (const auto slice : screen.slices)
            if (listedSlices.count (slice) != 0)
                shown.add (slice);
    }
    return shown;
}

/** One exchanged view as writeTree would write it, without building its items as trees, into
    the storage of the part it replaces. */
juce::MemoryBlock serialiseView (const juce::ValueTree& view, const View& content,
                                 const juce::Array<ViewsExchange::ScreenIds>& setup, juce::MemoryBlock storage)
{
    const auto shown = shownSlices (content, setup);
    // The size hint is 64 bytes for the view's head plus 24 per item; the storage is the replaced
    // part's, so its allocation is reused.
    ValueTreeStreamWriter writer (std::move (storage), 64 + static_cast<size_t> (shown.size()) * 24);
    writer.writeTypeAndProperties (makeExchangedView (view));
    // The child count follows the view's type and properties.
    writer.writeCompressedInt (shown.size());

    // Every item is {"id" = the slice's id as text} without children: only the text differs.
    ValueTreeStreamWriter head (16);
    head.writeIdentifier (DocumentIds::item);
    head.writeCompressedInt (1);
    head.writeIdentifier (DocumentIds::id);
    // This prefix holds type "item", one property, and that property's name "id"; each item then
    // adds the id's value and a zero child count.
    const auto itemHead = head.takeBytes();

    for (const auto slice : shown)
    {
        writer.writeSerialised (itemHead);
        writer.writeDecimalText (slice);
        writer.writeCompressedInt (0);
    }
    return writer.takeBytes();
}

} // namespace

juce::ValueTree ViewsExchange::createTree (const juce::ValueTree& views, const juce::ValueTree& screens)
{
    // The setup's ids are read fresh here, with no cache.
    const auto ids = readSetupIds (SlicesExchange::screensOf (screens));
    juce::ValueTree result (DocumentIds::views);

    for (const auto& view : views)
    {
        if (! view.hasType (DocumentIds::view))
            continue;

        auto exchanged = makeExchangedView (view);
        // Each view is parsed again here, without ViewRevisions.
        for (const auto slice : shownSlices (View::fromValueTree (view), ids))
            exchanged.appendChild (SliceItems::make (slice), nullptr);
        result.appendChild (exchanged, nullptr);
    }
    return result;
}

juce::MemoryBlock ViewsExchange::serialise (const juce::ValueTree& views, const juce::ValueTree& screens, ViewRevisions& revisions,
                                            juce::MemoryBlock storage)
{
    // When the setup's ids changed, parts is now empty, so every view below is written again.
    followSetup (screens);

    // Parts of views that are gone are dropped with the list they were left in.
    std::vector<Part> current;
    // 16 bytes cover the root's head.
    size_t size = 16;
    for (const auto& view : views)
        if (view.hasType (DocumentIds::view))
        {
            // takePart removes the view's part from parts, so the parts left after the loop belong
            // to views that are gone.
            current.push_back (takePart (views, view, revisions));
            size += current.back().bytes.getSize();
        }
    parts = std::move (current);

    ValueTreeStreamWriter writer (std::move (storage), size);
    writer.writeTypeAndProperties (juce::ValueTree (DocumentIds::views));
    writer.writeCompressedInt (static_cast<int> (parts.size()));
    for (const auto& part : parts)
        writer.writeSerialised (part.bytes);
    return writer.takeBytes();
}

juce::Array<ViewsExchange::ScreenIds> ViewsExchange::readSetupIds (const juce::Array<juce::ValueTree>& screens)
{
    juce::Array<ScreenIds> result;
    result.ensureStorageAllocated (screens.size());
    for (const auto& screen : screens)
    {
        ScreenIds ids { static_cast<juce::int64> (screen[DocumentIds::uniqueId]), {} };
        ids.slices.ensureStorageAllocated (screen.getNumChildren());
        for (const auto& slice : screen)
            ids.slices.add (static_cast<juce::int64> (slice[DocumentIds::uniqueId]));
        result.add (std::move (ids));
    }
    return result;
}

void ViewsExchange::offerSetupIds (juce::Array<juce::ValueTree> screens, juce::Array<ScreenIds> ids)
{
    setupIdsOffer = SetupIdsOffer { std::move (screens), std::move (ids) };
}

std::optional<juce::Array<ViewsExchange::ScreenIds>> ViewsExchange::takeOfferFor (const juce::ValueTree& screens)
{
    // An offer is used once: it is taken out even when it does not match, and then it is thrown
    // away.
    auto offer = std::exchange (setupIdsOffer, std::nullopt);
    // The offer matches only when it lists the same screen nodes in the same order.
    if (offer.has_value() && offer->screens == SlicesExchange::screensOf (screens))
        return std::move (offer->ids);
    return std::nullopt;
}

void ViewsExchange::screensChanged()
{
    // An offer describes the screens as they were when it was made.
    setupStale = true;
    // setupStale makes the next followSetup read the ids again.
    setupIdsOffer.reset();
}

ViewsExchange::~ViewsExchange()
{
    watchedScreens.removeListener (this);
}

void ViewsExchange::followSetup (const juce::ValueTree& screens)
{
    // When a different screens node arrives, the listener moves to it and its ids are read again.
    if (watchedScreens != screens)
    {
        watchedScreens.removeListener (this);
        watchedScreens = screens;
        watchedScreens.addListener (this);
        setupStale = true;
    }
    if (! setupStale)
        return;

    auto offered = takeOfferFor (screens);
    auto ids = offered.has_value() ? std::move (*offered) : readSetupIds (SlicesExchange::screensOf (screens));
    setupStale = false;
    // The ids are compared by value, so a stale mark that left them unchanged keeps every cached
    // part.
    if (ids != setup)
    {
        parts.clear();
        setup = std::move (ids);
    }
}

void ViewsExchange::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // Only ids matter here: an outline dragged or a slice renamed leaves the setup's ids alone.
    if (property == DocumentIds::uniqueId)
        screensChanged();
}

ViewsExchange::Part ViewsExchange::takePart (const juce::ValueTree& views, const juce::ValueTree& view, ViewRevisions& revisions)
{
    // The number is fetched first; revisionOf also registers the view if it has no entry yet.
    const auto revision = revisions.revisionOf (views, view);
    const auto found = std::find_if (parts.begin(), parts.end(), [&view] (const Part& part) { return part.view == view; });
    if (found == parts.end())
        return { view, revision, serialiseView (view, *revisions.read (views, view), setup, {}) };

    auto part = std::move (*found);
    parts.erase (found);
    // An unchanged number means the bytes are still right, because a setup change would already
    // have cleared parts.
    if (part.revision != revision)
    {
        part.bytes = serialiseView (view, *revisions.read (views, view), setup, std::move (part.bytes));
        part.revision = revision;
    }
    return part;
}
} // namespace vantor
