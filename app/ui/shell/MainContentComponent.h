#pragma once

#include "model/AppModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The main window's content. It owns the application model, registers itself with it as the
    first panel and brings the document into use; it sizes itself to the main display's user
    area. */
class MainContentComponent : public juce::Component,
                             public UpdateableComponent
{
public:
    MainContentComponent();

private:
    // First member, so it is built before every panel and destroyed after them.
    std::unique_ptr<AppModel> appModel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
} // namespace vantor
