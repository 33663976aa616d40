#pragma once

#include "model/View.h"
#include "setup/Screen.h"
#include "sidebar/ScreenListComponent.h"

#include <memory>

namespace vantor
{
class AppModel;

/** One view in the views panel: a header row with the view's name (click selects the view, the
    chevron shows or folds it, a double click renames it, the handle drags it) and below it one
    ScreenListComponent per screen of the setup, whose eyes edit what the view shows. A click
    with Shift held toggles the range from the last plain click. */
class SingleViewListComponent : public juce::Component
{
public:
    using IdList = juce::Array<juce::int64>;

    /** `removable` is false for the model's first view: it cannot be removed, renamed or
        dragged. */
    SingleViewListComponent (AppModel& model, bool removable);
    ~SingleViewListComponent() override;

    /** Shows the view's state and one entry per screen, in setup order. The view's revision
        (ViewManager::getViewRevision) and the screens are kept for isShowing. */
    void update (const View& view, std::shared_ptr<const juce::Array<Screen>> screens, juce::uint64 revision);

    /** Whether the last update showed this revision of the view on these very screens. */
    bool isShowing (juce::uint64 revision, const std::shared_ptr<const juce::Array<Screen>>& screens) const;

    /** Shows the last update's state again on the header and the rows that exist, without
        reading the view's lists: a click may have changed them without changing the view. */
    void restore();

    /** Shows or hides screens or slices in the view, as one "Set Screen/Slice Visibility" edit.
        One id alone with Shift held extends to the range from the anchor (the last id clicked
        alone), within screens or within slices. */
    void setItemsVisible (juce::int64 viewId, const IdList& ids, bool visible, AppModel& model);

    void setName (const juce::String& newName) override;
    void resized() override;

    SliceButtonComponent& getHeader() noexcept { return header; }
    ScreenListComponent* findScreen (juce::int64 screenId) const { return screenItems.find (screenId); }
    ListComponent& getScreenList() noexcept { return screenList; }

private:
    std::unique_ptr<ScreenListComponent> createScreen (juce::int64 screenId);
    IdList collectRange (juce::int64 clicked, const juce::Array<Screen>& screens);
    void animateToHeight();
    void showHeader();
    juce::int64 getViewId() const;

    AppModel& model;
    const bool removable;
    ListComponent screenList;
    SliceButtonComponent header { "Header" };
    ListItems<ScreenListComponent> screenItems;
    int headerHeight = 50;
    juce::int64 rangeAnchorId = 0;

    View shownView = View::none();
    std::shared_ptr<const juce::Array<Screen>> shownScreens;
    juce::uint64 shownRevision = 0;

    JUCE_DECLARE_NON_COPYABLE (SingleViewListComponent)
};
} // namespace vantor
