#pragma once

#include "setup/Slice.h"
#include "sidebar/ListComponent.h"
#include "sidebar/ListItems.h"
#include "sidebar/SliceButtonComponent.h"

#include <unordered_set>

namespace vantor
{
/** One screen in the views panel: a header row with the screen's eye and fold chevron and,
    indented below it, one row per slice with its eye. It reports eye clicks and folding through
    its callbacks and knows nothing of the model. */
class ScreenListComponent : public juce::Component
{
public:
    using IdList = juce::Array<juce::int64>;
    using IdSet = std::unordered_set<juce::int64>;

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

    void setHeaderHeight (int height);
    void setName (const juce::String& newName) override;
    void resized() override;

    SliceButtonComponent& getHeader() noexcept { return header; }
    ListComponent& getSliceList() noexcept { return sliceList; }
    SliceButtonComponent* findSliceRow (juce::int64 sliceId) const { return sliceItems.find (sliceId); }

private:
    std::unique_ptr<SliceButtonComponent> createSliceRow();
    void fitHeight();
    juce::int64 getScreenId() const;

    ListComponent sliceList;
    SliceButtonComponent header { "Header" };
    ListItems<SliceButtonComponent> sliceItems;
    int headerHeight = 50;

    JUCE_DECLARE_NON_COPYABLE (ScreenListComponent)
};
} // namespace vantor
