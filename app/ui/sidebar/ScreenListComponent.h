#pragma once

#include "model/IdLookup.h"
#include "setup/Slice.h"
#include "sidebar/ListComponent.h"
#include "sidebar/ListItems.h"
#include "sidebar/SliceButtonComponent.h"

#include <unordered_set>
#include <vector>

namespace vantor
{
/** One screen in the views panel: a header row with the screen's eye and fold chevron and,
    indented below it, one row per slice with its eye. It reports eye clicks and folding through
    its callbacks and knows nothing of the model.

    The list is as tall as all its rows, but only the rows that can be seen through the enclosing
    components (and those asked for by findSliceRow) exist as components: a wall of thousands of
    slices would otherwise build thousands of widgets nobody sees. */
class ScreenListComponent : public juce::Component, private juce::ComponentMovementWatcher
{
public:
    using IdList = juce::Array<juce::int64>;
    using IdSet = IdLookup;

    ScreenListComponent();
    ~ScreenListComponent() override;

    /** The screen's eye was clicked: whether the screen is asked to be visible. */
    std::function<void (juce::int64 screenId, bool visible)> onScreenVisibility;

    /** Slice eyes were clicked or drag-toggled. */
    std::function<void (const IdList& sliceIds, bool visible)> onSliceVisibility;

    /** The screen's chevron was clicked. */
    std::function<void (juce::int64 screenId, bool folded)> onFold;

    /** Shows the screen's state in a view: its eye, its fold, and one row per slice whose eye is
        open when the screen is visible and the slice is one of `visibleSliceIds`. */
    void update (bool visible, bool folded, const juce::Array<Slice>& slices, const IdSet& visibleSliceIds);

    /** Shows the state of the last update again on the header and the rows that exist, without
        going through the slices: for a view that did not change, whose widgets a click may have
        changed all the same. */
    void restore();

    void setHeaderHeight (int height);
    void setName (const juce::String& newName) override;
    void resized() override;

    SliceButtonComponent& getHeader() noexcept { return header; }
    ListComponent& getSliceList() noexcept { return sliceList; }
    /** The row of a slice of this screen, made (with the rows between it and those shown) when
        it did not exist; nullptr for a slice the screen does not hold. */
    SliceButtonComponent* findSliceRow (juce::int64 sliceId);

    /** Makes the rows that can now be seen and lets the others go. Called when the list moves
        or resizes within its window, and when any component that encloses it resizes. */
    void updateVisibleRows();

private:
    struct SliceState
    {
        juce::int64 id;
        juce::String name;
        bool eyeOpen;
    };

    void componentMovedOrResized (juce::Component& changed, bool wasMoved, bool wasResized) override;
    void componentMovedOrResized (bool wasMoved, bool wasResized) override;
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;

    juce::Range<int> findVisibleRows();
    void showRows (juce::Range<int> rows);
    std::unique_ptr<SliceButtonComponent> createSliceRow();
    void fitHeight();
    juce::int64 getScreenId() const;

    ListComponent sliceList;
    SliceButtonComponent header { "Header" };
    ListItems<SliceButtonComponent> sliceItems;
    std::vector<SliceState> sliceStates;
    juce::Range<int> shownRows;
    bool showingRows = false;
    juce::Component rowsAbove, rowsBelow; // stand in for the rows that are not made
    int headerHeight = 50;
    bool shownVisible = false, shownFolded = false;

    JUCE_DECLARE_NON_COPYABLE (ScreenListComponent)
};
} // namespace vantor
