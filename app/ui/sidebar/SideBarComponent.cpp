/*
 * Builds the side bar's tab column and manages the one open panel shown beside it. The constructor
 * makes one toggling TextButton per entry of tabTexts, in Tab order, and listens to each of them.
 * buttonClicked empties panelHolder, turns the other tabs off and puts the clicked tab's panel in
 * the holder; updatePanelHolder then sizes and places the holder. resized lays out the tabs, adds
 * the holder to the bar's parent once a parent exists, and registers the panels, which needs model
 * to be set. componentMovedOrResized refits the holder when the shown panel changes size.
 */
#include "sidebar/SideBarComponent.h"

#include "dialogs/DialogManager.h"
#include "icons/Icons.h"
#include "lookandfeel/Palette.h"
#include "AppModel.h"
#include "shell/AppUiBehaviour.h"
#include "shell/MainContentComponent.h"
#include "store/ProgramVersion.h"

namespace vantor
{
namespace
{
    // This is the height of each tab and of the version footer. Tabs only shrink when the bar is
    // shorter than their stack.
    constexpr int tabHeight = 50;

    // The order must match the Tab enum, because a button's index in tabButtons is used directly
    // as a Tab value.
    const char* const tabTexts[] = { "File", "Views", "Sequences", "Factory", "Export", "Update" };

    // Falls back when the palette has fewer shades than asked for; for example, index 1 with a
    // one-entry palette gives the fallback.
    juce::Colour shadeOr (int index, juce::Colour fallback)
    {
        return index < Palette::backgroundShades.size() ? Palette::backgroundShades[index] : fallback;
    }
}

SideBarComponent::SideBarComponent()
    : updater (std::make_shared<AppUiBehaviour>()),
      heartButton (Icons::heart.text, Icons::heart.size)
{
    // The panels set no look and feel of their own: they take this one through the holder.
    setLookAndFeel (&lookAndFeel);
    panelHolder.setLookAndFeel (&lookAndFeel);

    for (auto* text : tabTexts)
    {
        auto* tab = tabButtons.add (std::make_unique<juce::TextButton> (text, text));
        tab->setButtonText (text);
        tab->setClickingTogglesState (true);
        tab->addListener (this);
        addAndMakeVisible (tab);
    }

    // A panel's action closes it: the tab's click is posted, so it arrives once the action
    // has returned.
    fileMenu.onDone = [this] { tabButtons[fileTab]->triggerClick(); };
    exportMaps.onDone = [this] { tabButtons[exportTab]->triggerClick(); };

    addAndMakeVisible (heartButton);
    heartButton.onClick = [this] { showAbout(); };
}

SideBarComponent::~SideBarComponent()
{
    // The look and feel is a member that is destroyed after this body runs, so both components
    // drop their pointer to it first.
    panelHolder.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void SideBarComponent::paint (juce::Graphics& g)
{
    const auto width = getWidth(), height = getHeight();

    g.setColour (shadeOr (1, juce::Colours::transparentBlack));
    // The shape is inset by one pixel, and jmax keeps its size from going negative when the bar is
    // under two pixels wide or tall.
    g.fillRoundedRectangle (1.0f, 1.0f, static_cast<float> (juce::jmax (width - 2, 0)),
                            static_cast<float> (juce::jmax (height - 2, 0)), 5.0f);

    // The version text sits in the bottom tabHeight pixels, or fills the whole bar when the bar is
    // shorter than that.
    const auto footHeight = juce::jmin (height, tabHeight);
    g.setColour (Palette::whiteColour);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::bold | juce::Font::italic));
    g.drawText ("v" + juce::String (programVersion),
                juce::Rectangle<int> (10, height - footHeight, juce::jmax (width - 20, 0), footHeight),
                juce::Justification::centredLeft, true);
}

void SideBarComponent::resized()
{
    const auto width = getWidth(), height = getHeight();

    // Every list panel is capped at the bar's height, including stageList, which no tab shows.
    for (auto* list : { static_cast<ListComponent*> (&stageList), static_cast<ListComponent*> (&viewList),
                        static_cast<ListComponent*> (&factory), static_cast<ListComponent*> (&sequenceList) })
        list->setMaxHeight (height);

    // Tabs stack from the top, and remaining is the space left below them; for example, a
    // 400-pixel bar leaves 400 - 6 * 50 = 100.
    int y = 0, remaining = height;
    for (auto* tab : tabButtons)
    {
        const auto h = juce::jmin (remaining, tabHeight);
        tab->setBounds (0, y, width, h);
        y += h;
        remaining -= h;
    }

    // The holder joins the parent only once, and only after the bar has a parent. It is made
    // visible first because addChildComponent does not change visibility.
    if (panelHolder.getParentComponent() == nullptr)
        if (auto* parent = getParentComponent())
        {
            panelHolder.setVisible (true);
            parent->addChildComponent (panelHolder, 1);
        }

    // This runs on every layout: it does nothing without a model, and repeated calls rely on the
    // model keeping each panel once.
    registerPanels();

    // The heart takes the last tab-height slot of the space below the tabs, less 21 pixels at top
    // and bottom. For example, remaining 100 with y 300 gives top 371 and height 8.
    const auto heartHeight = juce::jmin (remaining, tabHeight);
    heartButton.setBounds (16, y + remaining - heartHeight + 21, juce::jmax (width - 42, 0), juce::jmax (heartHeight - 42, 0));
}

void SideBarComponent::buttonClicked (juce::Button* button)
{
    // The holder is emptied on every click, so a tab turned off leaves it empty and a tab turned
    // on replaces whatever panel was there.
    panelHolder.removeAllChildren();

    // index is -1 for a button not in tabButtons, and getPanelFor then returns nullptr.
    const auto index = tabButtons.indexOf (dynamic_cast<juce::TextButton*> (button));

    if (button->getToggleState())
    {
        // A tab that was on hears its own click at once, finds the holder empty and only
        // settles the grid-edit mode and the holder.
        for (auto* tab : tabButtons)
            if (tab != button)
                tab->setToggleState (false, juce::sendNotification);

        // Update is a one-shot action: the check starts, and the tab turns itself off without
        // notification, so no second click runs.
        if (index == updateTab)
        {
            updater.checkForUpdates (false);
            button->setToggleState (false, juce::dontSendNotification);
        }
        else if (auto* panel = getPanelFor (index))
        {
            panel->setVisible (true);
            panelHolder.addAndMakeVisible (panel);
        }
    }

    if (auto* content = findParentComponentOfClass<MainContentComponent>())
    {
        // Grid-edit mode follows the Factory tab on every click, whether the tab is turned on or
        // off.
        content->setGridEditMode (tabButtons[factoryTab]->getToggleState());
        panelHolder.addComponentListener (content); // a listener already there is kept once
    }

    // Listening to the shown panel is what lets componentMovedOrResized refit the holder when that
    // panel changes size.
    if (auto* panel = panelHolder.getChildComponent (0))
        panel->addComponentListener (this);

    updatePanelHolder();
}

void SideBarComponent::componentMovedOrResized (juce::Component& component, bool, bool)
{
    // A panel taken out of the holder has no parent, so its later size changes are ignored.
    if (component.getParentComponent() != nullptr)
        updatePanelHolder();
}

void SideBarComponent::updatePanelHolder()
{
    if (auto* panel = panelHolder.getChildComponent (0))
    {
        // x is the bar's width rather than its right edge, so the holder lands beside the bar when
        // the bar sits at its parent's left edge. The holder takes the panel's exact size.
        panelHolder.setBounds (getWidth(), getY(), panel->getWidth(), panel->getHeight());
        panelHolder.setVisible (true);
    }
    else
    {
        panelHolder.setVisible (false);
    }
}

void SideBarComponent::showAbout()
{
    // The dialog is shown with a single button and no callback.
    DialogManager::getInstance().show ("<3",
                                       "Made with care by the people who build Vantor, for everybody who lights up a stage."
                                       "\r\n\r\n"
                                       "Thank you to everyone who tested, reported and suggested, and thank you for using it!",
                                       { "Awww..." }, nullptr);
}

juce::Component* SideBarComponent::getPanelFor (int tabIndex)
{
    // Update and any index outside the enum have no panel.
    switch (tabIndex)
    {
        case fileTab:      return &fileMenu;
        case viewsTab:     return &viewList;
        case sequencesTab: return &sequenceList;
        case factoryTab:   return &factory;
        case exportTab:    return &exportMaps;
        default:           return nullptr;
    }
}

void SideBarComponent::registerPanels()
{
    // Without a model there is nothing to register with; the next layout tries again.
    if (model == nullptr)
        return;

    // Registration is how each panel gets the model; the model keeps each panel once.
    for (auto* panel : { static_cast<UpdateableComponent*> (&fileMenu), static_cast<UpdateableComponent*> (&stageList),
                         static_cast<UpdateableComponent*> (&factory), static_cast<UpdateableComponent*> (&sequenceList),
                         static_cast<UpdateableComponent*> (&viewList), static_cast<UpdateableComponent*> (&exportMaps) })
        model->addUpdateableComponent (panel);
}
} // namespace vantor
