#pragma once

#include "pattern/FactoryGrid.h"
#include "model/DocumentEdit.h"
#include "model/PanelList.h"

#include <memory>

namespace vantor
{
class DataManager;
class StepManager;
class ViewManager;

/** The pattern factory and the grid borders of the active sequence. It keeps one FactoryGrid as
    a cache of the active sequence's "grid", stores the sequence's "grid" and "Pattern" children,
    generates steps and writes them into the active sequence, and holds the grid-editing switch
    the interface reads.

    User actions are the undo transactions "Apply Factory", "Adjust Borders" (one per border
    drag: begun when the drag starts, every movement recorded into it, closed by
    reapplyPattern) and "Delete Border". Message thread only. */
class GridManager
{
public:
    GridManager (DataManager* dataManager, const PanelList* panels, ViewManager* views, StepManager* steps);

    /** The active sequence's borders: its stored "grid", or borders sorted from the visible
        slices when it has none. */
    GridBorders getGrid();

    /** The active sequence's "Pattern", or the defaults when it has none. */
    PatternSettings getPattern();

    /** Stores the settings as the active sequence's "Pattern". */
    void setPattern (const PatternSettings& settings);

    /** Stores the grid's borders as the active sequence's "grid". */
    void saveGrid();

    /** Replaces the active sequence's steps by the pattern generated on the current grid, inside
        whatever transaction is open. A sequence keeps at least one step and at most 1024; the
        user actions below that generate a longer pattern say what was kept. */
    void applyPattern (const PatternSettings& settings);

    /** How many steps the settings would generate on the current grid without "Modulo"; draws
        random numbers like a real generation. */
    int getStepCountFor (const PatternSettings& settings);

    /** "Apply Factory": sorts the visible slices into the grid, stores grid and pattern and
        generates the steps. */
    void applyFactory (const PatternSettings& settings);

    /** Begins "Adjust Borders" when a border drag starts. */
    void beginAdjustBorders();

    /** One movement of a border drag (or what remains after a border was removed): the grid
        takes the borders, the visible slices are sorted into them and the stored pattern is
        generated again. No transaction of its own and no file; two empty lists derive fresh
        borders ("Reset Grid"). */
    void setBorders (const juce::Array<int>& x, const juce::Array<int>& y);

    /** Ends a border drag: stores the grid, generates the steps and writes "sequences.dat". */
    void reapplyPattern();

    /** "Delete Border": the borders that remain after the canvas removed one. */
    void deleteBorder (const juce::Array<int>& x, const juce::Array<int>& y);

    /** "Reset Grid": derives fresh borders from the visible slices and generates the stored
        pattern on them again, as one undoable edit that rewrites "sequences.dat", like
        "Delete Border". */
    void resetBorders();

    /** Drops the active sequence's "Pattern" and derives its borders afresh from the visible
        slices, then tells the panels sequencesChanged. Part of bringing a document into use:
        nothing of it is recorded in the undo history. */
    void resetGrid();

    /** The grid FactoryGrid::setSlices derives, without borders, from these slices, made
        elsewhere (on the thread that read the setup): the next resetGrid takes it instead of
        deriving the grid again when the visible slices are then this very list and the snap
        distance is this grid's. */
    void offerDerivedGrid (std::shared_ptr<const juce::Array<Slice>> slices, std::shared_ptr<FactoryGrid> derived);

    bool isEditing() const noexcept { return editing; }

    /** Switches grid editing; switching on loads or derives the grid. The panels hear
        sequencesChanged and stepsChanged when the value changes. */
    void setEditing (bool shouldEdit);

    const FactoryGrid& getFactoryGrid() const noexcept { return grid; }

private:
    juce::ValueTree getActiveSequence();
    void saveGrid (juce::UndoManager* undo);
    /** A grid edit: rewrites "sequences.dat"; the panels hear through the pattern's steps. */
    DocumentEdit gridEdit (const juce::String& transactionName);
    /** Tells the user when the last generation made more steps than a sequence holds. */
    void tellWhenPatternWasCut();

    /** Makes `grid` the one derived from these slices, from the offer when it fits. */
    void deriveGrid (const std::shared_ptr<const juce::Array<Slice>>& slices);

    struct DerivedGridOffer
    {
        std::shared_ptr<const juce::Array<Slice>> slices;
        std::shared_ptr<FactoryGrid> grid;
    };

    FactoryGrid grid;
    DerivedGridOffer derivedGridOffer;
    bool editing = false;
    // Steps the last generation made; above 1024 only the first 1024 were kept.
    int lastGeneratedSteps = 0;
    DataManager* dataManager;
    const PanelList* panels;
    ViewManager* views;
    StepManager* steps;

    JUCE_DECLARE_NON_COPYABLE (GridManager)
};
} // namespace vantor
