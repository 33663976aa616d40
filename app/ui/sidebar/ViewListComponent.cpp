/*
 * Keeps one SingleViewListComponent per model view, with the add button after them and a Divider
 * as drop marker. viewsChanged rebuilds the rows and then refreshes them; viewContentsChanged
 * refreshes each entry, reading its view again only when its revision or the screens differ from
 * what it shows. Drops become a copy or a move of a view in the model.
 */
#include "sidebar/ViewListComponent.h"

#include "AppModel.h"
#include "widgets/Divider.h"

namespace vantor
{
ViewListComponent::ViewListComponent()
{
    items.createItem = [this] (juce::int64 viewId)
    {
        const auto ids = model->views.getViewIds();
        // The flag is false only for the view whose id comes first in the model's list; with no
        // views the id is compared with 0.
        return std::make_unique<SingleViewListComponent> (*model, viewId != (ids.isEmpty() ? 0 : ids.getFirst()));
    };

    addButton.setSize (200, 50);
    addButton.onClick = [this]
    {
        if (model != nullptr)
            model->views.addView (juce::ModifierKeys::currentModifiers.isAltDown());
    };

    setInsertComponent (std::make_unique<Divider>());
    setColour (backgroundColourId, juce::Colours::transparentBlack);
    setSize (200, 0);
    getDrawer().setSpacing (0);
}

ViewListComponent::~ViewListComponent() = default;

void ViewListComponent::viewsChanged()
{
    if (model == nullptr)
        return;

    entries = items.sync (model->views.getViewIds());
    setRows (entries, &addButton);
    // With three views the range is 1 to 4, so no drop position lies before the first entry.
    setDropRange (1, entries.size() + 1);
    viewContentsChanged();
}

void ViewListComponent::viewContentsChanged()
{
    if (model == nullptr)
        return;

    // Only the views that changed are read again: one eye click among thousands of slices in
    // ten views reads and re-marks the rows of one view.
    const auto screens = model->screens.getSharedScreens();
    for (auto* entry : entries)
    {
        const auto id = ListItems<SingleViewListComponent>::idOf (*entry);
        const auto revision = model->views.getViewRevision (id);
        // An entry already showing this revision with these screens is only restored; any other
        // entry is rebuilt from the view.
        if (entry->isShowing (revision, screens))
            entry->restore();
        else
            entry->update (model->views.getView (id), screens, revision);
    }
}

void ViewListComponent::itemDropped (const SourceDetails& details)
{
    const auto drop = readDrop (details);
    if (model == nullptr || ! drop.has_value())
        return;

    if (drop->copy)
        model->views.copyView (drop->id, drop->index);
    else
        model->views.moveView (drop->id, drop->index);
}
} // namespace vantor
