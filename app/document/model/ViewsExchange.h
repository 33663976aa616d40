#pragma once

#include "model/ViewRevisions.h"

#include <optional>
#include <vector>

namespace vantor
{
/** The "views.dat" content: the tree ViewManager::createExchangeTree describes, or its bytes in
    the binary stream form.

    The bytes are put together from one serialised part per view, kept with the view's revision
    and remade only when the view or the setup's ids changed: an eye click in one view of ten
    thousands of slices each serialises that view alone. The bytes are exactly those of the whole
    tree written at once. Message thread only. */
class ViewsExchange : private juce::ValueTree::Listener
{
public:
    ViewsExchange() = default;
    ~ViewsExchange() override;

    /** The whole tree, built anew. */
    static juce::ValueTree createTree (const juce::ValueTree& views, const juce::ValueTree& screens);

    /** The tree's bytes, with the parts of the views that did not change taken from the last
        call, written into `storage` (a buffer of an earlier write, whose pages are mapped
        already). */
    juce::MemoryBlock serialise (const juce::ValueTree& views, const juce::ValueTree& screens, ViewRevisions& revisions,
                                 juce::MemoryBlock storage = {});

    /** A screen's id and its slices' ids in order: all the exchange needs of a screen record
        (every child of a screen reads as one of its slices). */
    struct ScreenIds
    {
        juce::int64 screen;
        juce::Array<juce::int64> slices;

        bool operator== (const ScreenIds& other) const { return screen == other.screen && slices == other.slices; }
    };

    /** The ids of these screen trees as the exchange reads them. Reads the trees only: safe on
        any thread for trees no other thread changes meanwhile (those of a setup still being
        read, say). */
    static juce::Array<ScreenIds> readSetupIds (const juce::Array<juce::ValueTree>& screens);

    /** The ids readSetupIds made elsewhere from these screen trees, for the next serialise to
        take instead of reading the screens again, provided "screens" then holds exactly these
        trees and nothing in it changed since the offer. */
    void offerSetupIds (juce::Array<juce::ValueTree> screens, juce::Array<ScreenIds> ids);

private:
    struct Part
    {
        juce::ValueTree view;
        juce::uint64 revision;
        juce::MemoryBlock bytes;
    };

    /** The view's part, out of `parts` when it is still current, else made anew. */
    Part takePart (const juce::ValueTree& views, const juce::ValueTree& view, ViewRevisions& revisions);

    /** Reads the setup's ids again when the screens node is another one or changed in a way that
        can touch them since the last read; a changed setup drops every part. */
    void followSetup (const juce::ValueTree& screens);

    /** The offered ids when they are for exactly these screens; the offer is used up either way. */
    std::optional<juce::Array<ScreenIds>> takeOfferFor (const juce::ValueTree& screens);
    void screensChanged();

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { screensChanged(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { screensChanged(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { screensChanged(); }
    void valueTreeRedirected (juce::ValueTree&) override { screensChanged(); }

    struct SetupIdsOffer
    {
        juce::Array<juce::ValueTree> screens;
        juce::Array<ScreenIds> ids;
    };

    juce::ValueTree watchedScreens;
    bool setupStale = true;
    juce::Array<ScreenIds> setup;
    std::optional<SetupIdsOffer> setupIdsOffer;
    std::vector<Part> parts;
};
} // namespace vantor
