/*
 * Gives each view of one watched "views" node a number that this listener raises on any change
 * beneath the view, and keeps the View parsed at that number. entryOf first makes sure the given
 * node is the watched one, then finds the view's entry or appends one with a fresh number. read
 * parses again only when the entry's content lags its number, and remember stores a caller's View
 * as current. A change is charged to the changed node's ancestor right below the watched node.
 */
#include "model/ViewRevisions.h"

#include <algorithm>

namespace vantor
{
ViewRevisions::~ViewRevisions()
{
    watched.removeListener (this);
}

juce::uint64 ViewRevisions::revisionOf (const juce::ValueTree& views, const juce::ValueTree& view)
{
    return entryOf (views, view).revision;
}

ViewRevisions::Entry& ViewRevisions::entryOf (const juce::ValueTree& views, const juce::ValueTree& view)
{
    watch (views);
    if (auto* entry = find (view))
        return *entry;

    // A new entry has a fresh number and no content, so the first read parses the view.
    entries.push_back ({ view, ++lastRevision, nullptr, 0 });
    return entries.back();
}

std::shared_ptr<const View> ViewRevisions::read (const juce::ValueTree& views, const juce::ValueTree& view)
{
    auto& entry = entryOf (views, view);
    if (entry.content == nullptr || entry.contentRevision != entry.revision)
    {
        entry.content = std::make_shared<const View> (View::fromValueTree (view));
        entry.contentRevision = entry.revision;
    }
    return entry.content;
}

void ViewRevisions::remember (const juce::ValueTree& views, const juce::ValueTree& view, View content)
{
    auto& entry = entryOf (views, view);
    entry.content = std::make_shared<const View> (std::move (content));
    entry.contentRevision = entry.revision;
}

void ViewRevisions::watch (const juce::ValueTree& views)
{
    if (watched == views)
        return;

    watched.removeListener (this);
    watched = views;
    watched.addListener (this);
    // Entries belong to the old node's views; lastRevision keeps counting, so numbers handed out
    // later still never repeat.
    entries.clear();
}

ViewRevisions::Entry* ViewRevisions::find (const juce::ValueTree& view)
{
    for (auto& entry : entries)
        if (entry.view == view)
            return &entry;
    return nullptr;
}

void ViewRevisions::changed (const juce::ValueTree& tree)
{
    // The changed node's ancestor right below the watched node is the view it belongs to.
    auto view = tree;
    // For an "item" inside a view's list, this climbs item → list → view and stops there, because
    // the view's parent is the watched node.
    for (auto parent = view.getParent(); parent.isValid() && parent != watched; parent = view.getParent())
        view = parent;

    // Nodes with no entry, such as the watched list itself when a view is added, change nothing.
    if (auto* entry = find (view))
        entry->revision = ++lastRevision;
}

void ViewRevisions::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    // A removal inside a view is a change of that view.
    if (parent != watched)
    {
        changed (parent);
        return;
    }

    // A view taken out of the list no longer needs its number; one put back gets a new one.
    entries.erase (std::remove_if (entries.begin(), entries.end(), [&child] (const Entry& entry) { return entry.view == child; }),
                   entries.end());
}
} // namespace vantor
