#pragma once

#include "sidebar/ButtonMenuComponent.h"

namespace vantor
{
/** The "File" panel: "New", "Load", "Save As..." and "Relink" (import the output setup again,
    wherever its file now is), each handed to the application model. */
class FileMenuComponent : public ButtonMenuComponent
{
public:
    FileMenuComponent();

private:
    void runAction (int index) override;

    JUCE_DECLARE_NON_COPYABLE (FileMenuComponent)
};
} // namespace vantor
