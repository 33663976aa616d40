/*
 * Edits the active sequence's grid and pattern and turns them into steps. A FactoryGrid member
 * caches the borders: getGrid and setEditing load it from the stored "grid" or derive it from the
 * visible slices, border edits change it, and saveGrid writes it back through storeChild. User
 * actions wrap their work in a DocumentEdit touching "sequences.dat", whose tail runs when the
 * function returns, while resetGrid records nothing and notifies the panels itself.
 */
#include "model/GridManager.h"

#include "io/TextNumbers.h"
#include "model/DataManager.h"
#include "keys/DocumentIds.h"
#include "model/StepManager.h"
#include "model/ViewManager.h"

#include <utility>

namespace vantor
{
namespace
{
/** Makes the sequence's child of the tree's type hold what the tree holds, through the undo
    manager; a child that already holds it is left alone, so repeated stores record nothing. */
void storeChild (juce::ValueTree sequence, const juce::ValueTree& content, juce::UndoManager* undo)
{
    // When the sequence has no child of that type, the given tree itself is appended, not a copy
    // of it.
    auto existing = sequence.getChildWithName (content.getType());
    if (! existing.isValid())
        sequence.appendChild (content, undo);
    else if (! existing.isEquivalentTo (content))
        existing.copyPropertiesAndChildrenFrom (content, undo);
}
} // namespace

GridManager::GridManager (DataManager* data, const PanelList* registeredPanels, ViewManager* viewManager,
                          StepManager* stepManager)
    : dataManager (data), panels (registeredPanels), views (viewManager), steps (stepManager)
{
}

juce::ValueTree GridManager::getActiveSequence()
{
    return dataManager->getSequence (dataManager->getActiveSequence());
}

GridBorders GridManager::getGrid()
{
    // Either branch refreshes the cached grid as a side effect, so the caller and a later
    // getFactoryGrid see the same borders.
    const auto stored = getActiveSequence().getChildWithName (DocumentIds::grid);
    if (stored.isValid())
        grid.loadBorders (stored);
    else
        grid.setSlices (*views->getSharedVisibleSlices());
    return grid.getBorders();
}

PatternSettings GridManager::getPattern()
{
    const auto stored = getActiveSequence().getChildWithName (DocumentIds::Pattern);
    return stored.isValid() ? PatternSettings::fromValueTree (stored) : PatternSettings();
}

void GridManager::setPattern (const PatternSettings& settings)
{
    storeChild (getActiveSequence(), settings.toValueTree(), &dataManager->getUndoManager());
}

void GridManager::saveGrid()
{
    saveGrid (&dataManager->getUndoManager());
}

void GridManager::saveGrid (juce::UndoManager* undo)
{
    storeChild (getActiveSequence(), grid.getBorders().toValueTree(), undo);
}

void GridManager::applyPattern (const PatternSettings& settings)
{
    // Example: 1,500 generated steps leave lastGeneratedSteps at 1500, removeRange keeps indices 0
    // to 1023 and the last step becomes 1023; an empty generation gets one empty step, so the
    // count is 1 and the last step 0.
    auto generated = grid.createSteps (settings);

    // A sequence holds 1 to 1024 steps: an empty grid still leaves one (empty) step, and steps
    // beyond the last step number could never be played or edited.
    if (generated.isEmpty())
        generated.add ({});
    lastGeneratedSteps = generated.size();
    generated.removeRange (DataManager::maxStepNumber + 1, generated.size());

    steps->setActiveSequenceSteps (generated);
    steps->setLastStep (generated.size() - 1);
}

int GridManager::getStepCountFor (const PatternSettings& settings)
{
    // A copy with repeat 0 counts the full generation; the stored settings are left as they are.
    auto withoutModulo = settings;
    withoutModulo.repeat = 0;
    return grid.createSteps (withoutModulo).size();
}

void GridManager::applyFactory (const PatternSettings& settings)
{
    // The edit lives until the function returns, so the file write and documentChanged follow the
    // stored steps and the cut message.
    const auto edit = gridEdit ("Apply Factory");
    // The visible slices are sorted into the grid before saveGrid, so the stored grid matches the
    // steps generated next.
    grid.setSlices (*views->getSharedVisibleSlices());
    saveGrid();
    setPattern (settings);
    applyPattern (settings);
    tellWhenPatternWasCut();
}

void GridManager::beginAdjustBorders()
{
    dataManager->getUndoManager().beginNewTransaction ("Adjust Borders");
}

void GridManager::setBorders (const juce::Array<int>& x, const juce::Array<int>& y)
{
    grid.setBorders (x, y);
    grid.setSlices (*views->getSharedVisibleSlices());
    saveGrid();
    applyPattern (getPattern());
}

void GridManager::reapplyPattern()
{
    // Ends the border drag, inside the transaction beginAdjustBorders opened.
    const auto edit = gridEdit ({});
    saveGrid();
    applyPattern (getPattern());
    tellWhenPatternWasCut();
}

void GridManager::deleteBorder (const juce::Array<int>& x, const juce::Array<int>& y)
{
    const auto edit = gridEdit ("Delete Border");
    setBorders (x, y);
    saveGrid();
    tellWhenPatternWasCut();
}

void GridManager::resetBorders()
{
    const auto edit = gridEdit ("Reset Grid");
    setBorders ({}, {});
    tellWhenPatternWasCut();
}

void GridManager::resetGrid()
{
    auto sequence = getActiveSequence();
    // Without a Pattern child the lookup gives an invalid tree and nothing is removed; getPattern
    // then yields the defaults.
    sequence.removeChild (sequence.getChildWithName (DocumentIds::Pattern), nullptr);

    deriveGrid (views->getSharedVisibleSlices());
    saveGrid (nullptr);
    // No DocumentEdit here, so no exchange file is written and documentChanged is not called.
    notifyPanels (panels, { &UpdateableComponent::sequencesChanged });
}

void GridManager::offerDerivedGrid (std::shared_ptr<const juce::Array<Slice>> slices, std::shared_ptr<FactoryGrid> derived)
{
    auto& release = dataManager->getBackgroundRelease();
    release.release (std::exchange (derivedGridOffer.slices, std::move (slices)));
    release.release (std::exchange (derivedGridOffer.grid, std::move (derived)));
}

void GridManager::deriveGrid (const std::shared_ptr<const juce::Array<Slice>>& slices)
{
    // An offer serves this one derivation, and only for the very list it was made from.
    auto offer = std::exchange (derivedGridOffer, {});
    auto& release = dataManager->getBackgroundRelease();
    // The slices must be the same shared list by pointer, not merely equal content, and the snap
    // distance must still match, or the offer is discarded.
    if (offer.grid != nullptr && offer.slices == slices && offer.grid->getSnap() == grid.getSnap())
    {
        // The grid it replaces holds a setup's worth of ids: freed off the message thread.
        release.release (std::make_shared<FactoryGrid> (std::exchange (grid, std::move (*offer.grid))));
    }
    else
    {
        grid.setBorders ({}, {});
        grid.setSlices (*slices);
    }
    // Releases the moved-from grid after a match, or the unused offer otherwise; either pointer
    // may be null.
    release.release (std::move (offer.grid));
    release.release (std::move (offer.slices));
}

void GridManager::setEditing (bool shouldEdit)
{
    if (shouldEdit == editing)
        return;

    editing = shouldEdit;
    if (editing)
        getGrid();
    notifyPanels (panels, { &UpdateableComponent::sequencesChanged, &UpdateableComponent::stepsChanged });
}

void GridManager::tellWhenPatternWasCut()
{
    constexpr int stepsPerSequence = DataManager::maxStepNumber + 1;
    // Example: 1024 generated steps say nothing; 1025 show the message with 1024 kept.
    if (lastGeneratedSteps <= stepsPerSequence)
        return;

    const auto kept = TextNumbers::withThousandsSeparators (stepsPerSequence);
    dataManager->getUiBehaviour().showMessage (
        "Pattern cut short",
        "The pattern has " + TextNumbers::withThousandsSeparators (lastGeneratedSteps) + " steps; a sequence holds "
            + kept + ", so the first " + kept + " were kept.",
        { "OK" });
}

DocumentEdit GridManager::gridEdit (const juce::String& transactionName)
{
    return { *dataManager, transactionName, DocumentEdit::Touches::sequences };
}
} // namespace vantor
