#pragma once

#include "model/UpdateableComponent.h"
#include "sidebar/ScreenListComponent.h"

namespace vantor
{
/** A list of every screen of the setup, one bare screen entry each. The side bar builds and
    registers it, but no tab shows it, and it never changes the document. */
class StageListComponent : public ListComponent, public UpdateableComponent
{
public:
    StageListComponent();
    ~StageListComponent() override;

    void screensChanged() override;
    void viewContentsChanged() override {}

private:
    ListItems<ScreenListComponent> items;

    JUCE_DECLARE_NON_COPYABLE (StageListComponent)
};
} // namespace vantor
