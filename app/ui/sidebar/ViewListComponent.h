#pragma once

#include "model/UpdateableComponent.h"
#include "sidebar/SingleViewListComponent.h"
#include "widgets/AddButtonComponent.h"

namespace vantor
{
/** The "Views" panel: one foldable entry per view and an add button below them (with Alt held it
    adds a view that shows no slice). Entries are reordered or copied (Alt) by dragging their
    header's handle; nothing can be dropped above the first view. Every edit is one model
    transaction; the entries follow the model at every viewsChanged. */
class ViewListComponent : public ListComponent, public UpdateableComponent
{
public:
    ViewListComponent();
    ~ViewListComponent() override;

    void viewsChanged() override;
    void viewContentsChanged() override;

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDropped (const SourceDetails& details) override;

    SingleViewListComponent* findEntry (juce::int64 viewId) const { return items.find (viewId); }
    AddButtonComponent& getAddButton() noexcept { return addButton; }

private:
    ListItems<SingleViewListComponent> items;
    juce::Array<SingleViewListComponent*> entries;
    AddButtonComponent addButton;

    JUCE_DECLARE_NON_COPYABLE (ViewListComponent)
};
} // namespace vantor
