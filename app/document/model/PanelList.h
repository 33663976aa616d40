#pragma once

#include "model/UpdateableComponent.h"

#include <vector>

namespace vantor
{
/** The AppModel's registered panels, in registration order. Not owning; entries are never
    removed. */
using PanelList = juce::Array<UpdateableComponent*>;

/** One hook of UpdateableComponent that takes no arguments. */
using PanelHook = void (UpdateableComponent::*)();

/** Calls the hooks, in the order given, on one panel after the other in registration order: all
    hooks reach the first panel before any reaches the second. A null list is allowed (a model
    part without panels). */
inline void notifyPanels (const PanelList* panels, const std::vector<PanelHook>& hooks)
{
    if (panels == nullptr)
        return;

    // A hook may register another panel; index access keeps the walk valid if the list grows.
    for (int i = 0; i < panels->size(); ++i)
        if (auto* panel = panels->getUnchecked (i))
            for (auto hook : hooks)
                (panel->*hook)();
}
} // namespace vantor
