#include "canvas/Preview.h"

#include "AppModel.h"

namespace vantor
{
Preview::Preview (AppModel* model) : appModel (model)
{
    setInterceptsMouseClicks (false, true);
}

Preview::~Preview()
{
    // The buttons go before the listener they report to.
    removeAllChildren();
    sliceButtons.clear();
}

void Preview::resized()
{
    // Each button covers its own slice only, so that a change of one slice repaints its box
    // rather than the whole composition.
    for (auto* button : sliceButtons)
        button->setBounds (button->getOutlineBox());
}

SliceButton::StateInputs Preview::readStateInputs()
{
    auto& data = appModel->dataManager;
    return { appModel->views.getActiveView(), appModel->sequences.getUsedSliceIds(),
             appModel->steps.getStepSliceIds (data.getActiveSequence(), data.getActiveStep()),
             appModel->grid.isEditing() };
}

juce::Rectangle<int> Preview::compositionBounds()
{
    const auto size = appModel->screens.getCompositionSize();
    return { 0, 0, size.x, size.y };
}

void Preview::screensChanged()
{
    auto screens = appModel->screens.getSharedScreens();
    if (screens == builtFrom)
    {
        stepsChanged();
        return;
    }

    rebuildButtons (*screens);
    builtFrom = std::move (screens);
}

void Preview::rebuildButtons (const ScreenManager::ScreenList& screens)
{
    // While hidden, the preview answers every button's `isShowing` itself instead of asking the
    // window system once per added or removed button, and focus leaves the buttons in one step
    // rather than hopping from each removed button to the next.
    const auto wasVisible = isVisible();
    setVisible (false);

    removeAllChildren();
    sliceButtons.clear();

    const auto inputs = readStateInputs();
    for (const auto& screen : screens)
        for (const auto& slice : screen.slices)
        {
            auto* button = sliceButtons.add (std::make_unique<SliceButton> (screen, slice, appModel));
            button->addListener (this);
            button->updateState (inputs);
        }

    // Every new button goes behind the earlier ones, so the first slice is painted last and
    // gets the mouse where outlines overlap: adding them back to front does that in one pass.
    for (int i = sliceButtons.size(); --i >= 0;)
        addChildComponent (sliceButtons.getUnchecked (i));

    const auto bounds = compositionBounds();
    if (getLocalBounds() == bounds)
        resized();
    else
        setBounds (bounds);

    setVisible (wasVisible);
}

void Preview::stepsChanged()
{
    const auto inputs = readStateInputs();

    // Switching grid editing changes every button's look: one repaint of the preview covers
    // them all, where thousands of small boxes would each be merged into the window's region.
    const auto everyLookChanges = ! sliceButtons.isEmpty() && sliceButtons.getFirst()->isGridEditing() != inputs.gridEditing;
    for (auto* button : sliceButtons)
        button->updateState (inputs, ! everyLookChanges);

    if (everyLookChanges)
        repaint();
}

void Preview::viewsChanged()
{
    stepsChanged();
}

void Preview::buttonClicked (juce::Button* button)
{
    if (auto* sliceButton = dynamic_cast<SliceButton*> (button))
        appModel->screens.sliceClicked (Slice (sliceButton->getSlice()));
}

void Preview::areaSelected (juce::Component& source, juce::Rectangle<int> area, juce::ModifierKeys mods)
{
    const auto selected = getLocalArea (&source, area).toFloat();
    auto ids = appModel->steps.getStepSliceIds (appModel->dataManager.getActiveSequence(), appModel->dataManager.getActiveStep());
    juce::Array<SliceVisibilityChange> changes;

    for (auto* button : sliceButtons)
    {
        if (! button->isVisible() && ! mods.isAltDown())
            continue;

        if (! button->getOutline().getBounds().intersects (selected))
            continue;

        const auto id = button->getSlice().uniqueId;

        if (mods.isAltDown())
            changes.add ({ id, button->isVisible() && ! button->isOutOfView() });
        else if (! button->isOutOfView())
        {
            if (mods.isCtrlDown())
                ids.removeAllInstancesOf (id);
            else if (mods.isShiftDown())
                ids.addIfNotAlreadyThere (id);
            else if (ids.contains (id))
                ids.removeAllInstancesOf (id);
            else
                ids.add (id);
        }
    }

    if (! changes.isEmpty())
        appModel->views.changeSliceVisibility (changes);
    else
        appModel->steps.setActiveStepSliceIds (ids);
}
} // namespace vantor
