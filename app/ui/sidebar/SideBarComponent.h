#pragma once

#include "lookandfeel/BoldItalicLabelLookAndFeel.h"
#include "model/UpdateableComponent.h"
#include "sidebar/ExportMapsComponent.h"
#include "sidebar/FactoryComponent.h"
#include "sidebar/FileMenuComponent.h"
#include "sidebar/SequenceListComponent.h"
#include "sidebar/StageListComponent.h"
#include "sidebar/ViewListComponent.h"
#include "update/Updater.h"
#include "widgets/SvgButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The narrow column at the left edge of the main window: a stack of tab buttons ("File",
    "Views", "Sequences", "Factory", "Export", "Update"), the side panels those tabs open, the
    program version at its foot and a small heart button with the credits.

    A toggled tab shows its panel in the open-panel holder, a plain component that the side bar
    puts into its parent (beside the bar, below the bar, the sequencer and the toolbar) and that
    takes the size of the panel it shows. At most one tab is on; "Update" opens no panel and
    starts a manual update check. The "Factory" tab also switches the canvas's grid-edit mode.

    The side bar registers its panels with the model in its first layout, which the main content
    runs before it brings the document into use. */
class SideBarComponent : public juce::Component,
                         public UpdateableComponent,
                         public juce::Button::Listener,
                         public juce::ComponentListener
{
public:
    enum Tab { fileTab, viewsTab, sequencesTab, factoryTab, exportTab, updateTab, numTabs };

    SideBarComponent();
    ~SideBarComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;

    /** A panel the side bar has shown moved or changed size: the holder is fitted again. */
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    void screensChanged() override {}

    /** Gives the holder the size of its panel, beside the bar, and shows it; hides it when it
        holds none. */
    void updatePanelHolder();

    /** The heart button's credits dialog. */
    void showAbout();

    juce::TextButton* getTabButton (Tab tab) const { return tabButtons[tab]; }
    juce::Component& getPanelHolder() noexcept { return panelHolder; }

private:
    juce::Component* getPanelFor (int tabIndex);
    void registerPanels();

    juce::OwnedArray<juce::TextButton> tabButtons;
    juce::Component panelHolder;

    // The panels are members: opening and closing one only changes its parent.
    FileMenuComponent fileMenu;
    SequenceListComponent sequenceList;
    StageListComponent stageList; // built and registered; no tab shows it
    ViewListComponent viewList;
    FactoryComponent factory;
    ExportMapsComponent exportMaps;
    Updater updater; // the "Update" tab's own; the model has the automatic one
    SvgButton heartButton;
    BoldItalicLabelLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SideBarComponent)
};
} // namespace vantor
