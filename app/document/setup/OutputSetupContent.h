#pragma once

#include "model/SliceItems.h"
#include "model/ViewsExchange.h"
#include "setup/Screen.h"

#include <functional>
#include <memory>
#include <optional>

namespace vantor
{
class FactoryGrid;

/** Everything an import takes from one output setup file: its screens, each screen's document
    tree made ready, and the composition size. Reading one touches no document, so a large setup
    can be read on a thread of its own while the show stays in use. */
struct OutputSetupContent
{
    /** False when the file is missing or does not parse; nothing else is filled then. */
    bool readable = false;
    juce::Array<Screen> screens;
    /** `Screen::toValueTree` of each screen, in the same order. */
    juce::Array<juce::ValueTree> screenTrees;
    /** Each screen as the document reads its tree (what that call gave as its stored form). */
    juce::Array<Screen> storedScreens;
    juce::Point<int> compositionSize;
    /** The "slices.dat" bytes for a document whose screens are screenTrees
        (SlicesExchange::serialise), when the reader made them; empty otherwise. */
    juce::MemoryBlock slicesFile;
    /** Every slice of storedScreens, in order, when the reader made the list; null otherwise. */
    std::shared_ptr<const juce::Array<Slice>> storedSlices;
    /** The grid FactoryGrid::setSlices derives from storedSlices without borders, when the
        reader made it; null otherwise. */
    std::shared_ptr<FactoryGrid> derivedGrid;
    /** The ids of screenTrees as "views.dat" reads them (ViewsExchange::readSetupIds), when the
        reader made them. */
    std::optional<juce::Array<ViewsExchange::ScreenIds>> setupIds;
    /** The list items of every slice of `screens`, when the reader made them; none otherwise. */
    SliceItems sliceItems;

    /** Called between the steps of a read with the fraction done (0 to 1); answers false to
        stop the read, which then returns content that is not readable. */
    using Progress = std::function<bool (float fraction)>;

    /** Reads and parses the file and builds its screens. Safe on any thread. */
    static OutputSetupContent read (const juce::File& setupFile, const Progress& progress = {});
};
} // namespace vantor
