/*
 * Keeps one ScreenListComponent per screen of the model, rebuilt from the screen ids and named
 * after its screen each time the screens change; nothing happens while no model is set.
 */
#include "sidebar/StageListComponent.h"

#include "AppModel.h"

namespace vantor
{
StageListComponent::StageListComponent()
{
    items.createItem = [] (juce::int64) { return std::make_unique<ScreenListComponent>(); };
    setSize (200, 0);
    getDrawer().setSpacing (0);
}

StageListComponent::~StageListComponent() = default;

void StageListComponent::screensChanged()
{
    if (model == nullptr)
        return;

    const auto screens = model->screens.getSharedScreens();
    juce::Array<juce::int64> ids;
    for (const auto& screen : *screens)
        ids.add (screen.uniqueId);

    const auto entries = items.sync (ids);
    // Entry i is named after screen i, so this pairing depends on the entries coming back in the
    // order of the ids passed to sync.
    for (int i = 0; i < entries.size(); ++i)
        entries.getUnchecked (i)->setName (screens->getReference (i).name);

    setRows (entries);
}
} // namespace vantor
