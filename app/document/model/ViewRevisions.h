#pragma once

#include "model/View.h"

#include <memory>
#include <vector>

namespace vantor
{
/** A number per view of the document's "views" node that changes whenever anything inside the
    view changes (its properties, its lists, their items), however the change is made: an edit,
    an undo, a redo or a reconciliation after an import. Two equal numbers for the same view mean
    it holds what it held, so a reader of thousands of ids can keep what it derived from them.

    Numbers are never handed out twice, so a view that replaces another never reads as the one
    it replaced. Watching another "views" node (a document that was loaded) forgets every number.

    Each view's content as read at its current number is kept too, so thousands of ids are parsed
    once per change rather than by every reader, and an edit that knows what it wrote can hand
    that over instead of having it read again. Message thread only. */
class ViewRevisions : private juce::ValueTree::Listener
{
public:
    ViewRevisions() = default;
    ~ViewRevisions() override;

    /** The view's current number; `views` is the node the view belongs to. */
    juce::uint64 revisionOf (const juce::ValueTree& views, const juce::ValueTree& view);

    /** The view as View::fromValueTree reads it, read again only when it changed since. */
    std::shared_ptr<const View> read (const juce::ValueTree& views, const juce::ValueTree& view);

    /** What the view holds right now, as an edit that just wrote it knows it: the next read
        answers this unless the view changes again. It must be what View::fromValueTree reads. */
    void remember (const juce::ValueTree& views, const juce::ValueTree& view, View content);

private:
    struct Entry
    {
        juce::ValueTree view;
        juce::uint64 revision;
        std::shared_ptr<const View> content; // as read at `contentRevision`
        juce::uint64 contentRevision = 0;
    };

    void watch (const juce::ValueTree& views);
    void changed (const juce::ValueTree& tree);
    Entry* find (const juce::ValueTree& view);
    Entry& entryOf (const juce::ValueTree& views, const juce::ValueTree& view);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&) override { changed (tree); }
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override { changed (parent); }
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override { changed (parent); }

    juce::ValueTree watched;
    std::vector<Entry> entries; // views are few: a list searched in order is enough
    juce::uint64 lastRevision = 0;

    JUCE_DECLARE_NON_COPYABLE (ViewRevisions)
};
} // namespace vantor
