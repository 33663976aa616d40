#pragma once

#include "pattern/GridBorders.h"
#include "pattern/PatternRandom.h"
#include "pattern/PatternSettings.h"
#include "setup/Slice.h"

#include <map>

namespace vantor
{
/** The pattern factory's grid: slices sorted into columns, rows and cells, either by borders
    derived from the slices themselves (centres within the snap distance of a group's first
    member share a column or row) or by borders given from outside. createSteps walks the grid
    to make a sequence's steps.

    Pure data: it touches no document and no file except "factory.ini", which the default
    constructor reads once. */
class FactoryGrid
{
public:
    using IdList = juce::Array<juce::int64>;
    using Steps = juce::Array<IdList>;

    static constexpr int defaultSnap = 10;

    /** An empty grid whose snap distance comes from "factory.ini" (see readSnap). */
    FactoryGrid();

    /** An empty grid with this snap distance; reads no file. */
    explicit FactoryGrid (int snapDistance);

    /** Rebuilds columns, rows and cells from these slices. Without slices the borders become
        [0, 32] on both axes and the grid is empty; when both border lists hold borders, each
        slice is sorted into the column and row whose borders enclose its centre; otherwise the
        borders are derived from the slices, replacing the old ones. */
    void setSlices (const juce::Array<Slice>& slices);

    /** Replaces the borders; columns, rows and cells keep their content until setSlices. */
    void setBorders (const juce::Array<int>& x, const juce::Array<int>& y);

    GridBorders getBorders() const;

    /** Replaces the borders with those of a "grid" tree (repeated positions dropped); columns,
        rows and cells keep their content until setSlices. */
    void loadBorders (const juce::ValueTree& grid);

    /** The ids in the cell at this column and row; empty when the cell holds nothing. */
    IdList getCell (int column, int row) const;

    /** Generates the steps of a pattern, drawing from the program's shared generator. */
    Steps createSteps (const PatternSettings& settings) const;

    /** Generates the steps of a pattern, drawing any random numbers from `random`. */
    Steps createSteps (const PatternSettings& settings, PatternRandom& random) const;

    const juce::Array<IdList>& getColumns() const noexcept { return columns; }
    const juce::Array<IdList>& getRows() const noexcept { return rows; }
    const std::map<int, IdList>& getCells() const noexcept { return cells; }
    int getSnap() const noexcept { return snap; }

    /** "factory.ini" in the program's preferences folder under the user's Documents folder. */
    static juce::File getSettingsFile();

    /** The snap distance held by a settings file: the integer after the first "=" of its first
        line (0 when that line has none). A missing file is created holding the default, which
        is then returned; so is the default when the file cannot be created or read. */
    static int readSnap (const juce::File& settingsFile);

private:
    struct WalkPosition;

    void rebuildCells();

    std::vector<WalkPosition> findWalkedPositions (const PatternSettings& settings) const;
    IdList makeGroup (int column, int row, const PatternSettings& settings) const;
    Steps makeBaseSteps (const PatternSettings& settings, PatternRandom& random) const;
    const IdList* findCell (juce::int64 column, juce::int64 row) const;

    juce::Array<int> xBorders;
    juce::Array<int> yBorders;
    juce::Array<IdList> columns;
    juce::Array<IdList> rows;
    std::map<int, IdList> cells;
    int snap = defaultSnap;
};
} // namespace vantor
