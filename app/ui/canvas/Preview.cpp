#include "canvas/Preview.h"

#include "AppModel.h"

namespace vantor
{
namespace
{
    /** How many old buttons a turn takes away in the time it would make one new one. */
    constexpr int removalsPerMaking = 4;

    /** The least time between two turns of a build, in which the message loop gets round to the
        rest. */
    constexpr int pauseBetweenTurnsMs = 2;
}

Preview::Preview (AppModel* model) : appModel (model)
{
    setInterceptsMouseClicks (false, true);
}

double Preview::realTime()
{
    return juce::Time::getMillisecondCounterHiRes();
}

Preview::~Preview()
{
    stopTimer();
    removeAllChildren();
    sliceButtons.clear();
    made.clear();
    retiring.clear();
}

void Preview::resized()
{
    // Each button covers its own slice only, so that a change of one slice repaints its box
    // rather than the whole composition.
    for (auto* button : sliceButtons)
        button->setBounds (button->getOutlineBox());
}

void Preview::visibilityChanged()
{
    // Shown or hidden by its owner while the buttons are being made: that is how it ends up once
    // they are all there. Until then it stays hidden.
    if (! building)
        return;

    const auto shownByOwner = isVisible();
    if (shownByOwner)
        setVisible (false);
    showWhenBuilt = shownByOwner;
}

bool Preview::StateSources::sameAs (const StateSources& other) const
{
    return view.screens == other.view.screens && view.slices == other.view.slices && used == other.used
           && lit == other.lit && gridEditing == other.gridEditing;
}

Preview::StateSources Preview::readStateSources()
{
    auto& data = appModel->dataManager;
    return { appModel->views.getActiveView(), appModel->sequences.getUsedSliceIds(),
             appModel->steps.getStepSliceIds (data.getActiveSequence(), data.getActiveStep()),
             appModel->grid.isEditing() };
}

SliceButton::StateInputs Preview::readStateInputs()
{
    const auto sources = readStateSources();
    return { sources.view, sources.used, sources.lit, sources.gridEditing };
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

    // The old buttons hold the screens they show; the last one to go would free them within a
    // turn that takes buttons away as well.
    if (formerScreens == nullptr)
        formerScreens = std::move (builtFrom);
    builtFrom = std::move (screens);
    startBuild();
}

void Preview::startBuild()
{
    // While hidden, the preview answers every button's `isShowing` itself instead of asking the
    // window system once per added or removed button, and focus leaves the buttons in one step
    // rather than hopping from each removed button to the next. It stays hidden until the new
    // set is complete, so no turn shows part of it.
    if (! building)
        showWhenBuilt = isVisible();
    setVisible (false);
    building = true;
    appliedSources.reset();

    retireButtons();

    slicesToMake = 0;
    for (const auto& screen : *builtFrom)
        slicesToMake += screen.slices.size();
    made.resize ((size_t) slicesToMake);
    screenCursor = builtFrom->size();
    sliceCursor = 0;
    buildInputs.reset();

    // The composition's size is known at once, for the zoomport's fit.
    const auto bounds = compositionBounds();
    if (getLocalBounds() != bounds)
        setBounds (bounds);

    // A set that takes more than one turn begins in the next, once the model has told of the
    // steps and views that go with the screens: they are read once, for the whole build.
    if (slicesToMake + (int) retiring.size() / removalsPerMaking <= buttonsPerTurn)
    {
        formerScreens.reset();
        continueBuild();
    }
    else
    {
        lastTurnEndedAt = turnClock();
        startTimer (1);
    }
}

void Preview::retireButtons()
{
    // In child order: the shown set is in slice order, the reverse of its children; a build
    // given up added its buttons from the last slice on. Only one of the three holds any.
    for (int i = sliceButtons.size(); --i >= 0;)
        retiring.emplace_back (sliceButtons.getUnchecked (i));
    sliceButtons.clear (false);

    for (auto i = made.size(); i-- > 0;)
        if (made[i] != nullptr)
            retiring.push_back (std::move (made[i]));
    made.clear();
}

void Preview::continueBuild()
{
    // Taking a button away costs a fraction of making one.
    const auto removed = removeRetired (buttonsPerTurn * removalsPerMaking);
    if (retiring.empty() && formerScreens != nullptr && slicesToMake > 0)
    {
        // Freeing the screens of a large set is a turn's work of its own.
        formerScreens.reset();
    }
    else if (retiring.empty() && slicesToMake > 0)
    {
        // Read afresh after a change of the steps or views during the build, which the buttons
        // made so far take too.
        if (! buildInputs.has_value())
        {
            buildInputs.emplace (readStateInputs());
            for (auto& button : made)
                if (button != nullptr)
                    button->updateState (*buildInputs);
        }
        makeButtons (buttonsPerTurn - removed / removalsPerMaking);
    }

    if (retiring.empty() && slicesToMake == 0)
    {
        formerScreens.reset();
        finishBuild();
    }
    else if (! isTimerRunning())
        startTimer (1);
}

int Preview::removeRetired (int budget)
{
    int removed = 0;
    for (; removed < budget && ! retiring.empty(); ++removed)
    {
        // From the end of the child list: no search and no shifting of the others.
        jassert (getChildComponent (getNumChildComponents() - 1) == retiring.back().get());
        removeChildComponent (getNumChildComponents() - 1);
        retiring.pop_back();
    }
    return removed;
}

void Preview::makeButtons (int budget)
{
    for (; budget > 0 && slicesToMake > 0; --budget)
    {
        while (sliceCursor == 0)
            sliceCursor = builtFrom->getReference (--screenCursor).slices.size();
        --sliceCursor;
        --slicesToMake;

        const std::shared_ptr<const Screen> screen (builtFrom, &builtFrom->getReference (screenCursor));
        auto button = std::make_unique<SliceButton> (screen, sliceCursor, appModel);
        // Styled and placed before it joins the preview: outside any window a button takes both
        // without telling anything but itself.
        button->updateState (*buildInputs);
        button->setBounds (button->getOutlineBox());
        // Every new button goes in front of the ones made before it, so the first slice is
        // painted last and gets the mouse where outlines overlap.
        addChildComponent (*button);
        made[(size_t) slicesToMake] = std::move (button);
    }
}

void Preview::finishBuild()
{
    stopTimer();
    sliceButtons.ensureStorageAllocated ((int) made.size());
    for (auto& button : made)
        sliceButtons.add (button.release());
    made.clear();
    buildInputs.reset();
    building = false;
    setVisible (showWhenBuilt);
}

void Preview::timerCallback()
{
    // A call that comes at once after the previous turn came within the same pass over the posted
    // messages: it gives way, so that the loop gets round to the window's own events between any
    // two turns.
    if (turnClock() - lastTurnEndedAt < pauseBetweenTurnsMs)
        return;

    continueBuild();
    lastTurnEndedAt = turnClock();
}

void Preview::stepsChanged()
{
    if (building)
    {
        // The next turn of the build reads them afresh.
        buildInputs.reset();
        return;
    }

    // A refresh of the whole document tells of the screens, the steps and the views one after
    // another: what the buttons already show is not read into each of them again.
    auto sources = readStateSources();
    if (appliedSources.has_value() && appliedSources->sameAs (sources))
        return;

    const SliceButton::StateInputs inputs (sources.view, sources.used, sources.lit, sources.gridEditing);

    // Switching grid editing changes every button's look: one repaint of the preview covers
    // them all, where thousands of small boxes would each be merged into the window's region.
    const auto everyLookChanges = ! sliceButtons.isEmpty() && sliceButtons.getFirst()->isGridEditing() != inputs.gridEditing;
    for (auto* button : sliceButtons)
        button->updateState (inputs, ! everyLookChanges);

    if (everyLookChanges)
        repaint();
    appliedSources = std::move (sources);
}

void Preview::viewsChanged()
{
    stepsChanged();
}

void Preview::areaSelected (juce::Component& source, juce::Rectangle<int> area, juce::ModifierKeys mods)
{
    // Slices not shown yet cannot be chosen.
    if (building)
        return;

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
