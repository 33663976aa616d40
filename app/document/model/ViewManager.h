#pragma once

#include "model/DocumentEdit.h"
#include "model/PanelList.h"
#include "model/SliceItems.h"
#include "setup/Screen.h"
#include "model/View.h"

#include <memory>

namespace vantor
{
class DataManager;
class ScreenManager;

/** One entry of ViewManager::changeSliceVisibility: show or hide one slice in the active view. */
struct SliceVisibilityChange
{
    juce::int64 sliceId = 0;
    bool hide = false;
};

/** The view operations. Views live under the document's "views"; each holds the ids of the
    screens and slices it shows and of the screens folded in the views panel. The first view of
    the list is never removed; when there is no view at all, the first read creates "All", which
    shows the whole setup.

    Every edit is one named undo transaction, followed by the rewrite of "views.dat" when its
    content changed, DataManager::documentChanged and viewsChanged on the panels (renaming
    notifies no panel). Message thread only. */
class ViewManager
{
public:
    using IdList = juce::Array<juce::int64>;

    ViewManager (DataManager* dataManager, ScreenManager* screens, const PanelList* panels);

    //==============================================================================
    // Reads and building blocks: no transaction, no notification.

    static IdList readIds (const juce::ValueTree& list) { return View::readIds (list); }

    /** Replaces the list's children by one "item" per id (decimal text), recorded by the undo
        manager. */
    void writeIds (juce::ValueTree list, const IdList& ids);

    /** A new view, not yet in the document, showing every screen and (unless withoutSlices)
        every slice of the current setup; active and visible. */
    juce::ValueTree createView (const juce::String& name, bool withoutSlices);

    /** The first view with the id, whether stored as text or as a number; invalid when none. */
    juce::ValueTree getViewTree (juce::int64 id);

    View getView (juce::int64 id);

    /** The first view whose "active" reads true; View::none() when no view is. */
    View getActiveView();

    IdList getViewIds();

    /** The slices the active view shows, in setup order. */
    juce::Array<Slice> getVisibleSlices();

    /** The same without copying them: kept until the screens or the active view's lists change,
        so a border drag does not collect the slices again at every movement. */
    std::shared_ptr<const juce::Array<Slice>> getSharedVisibleSlices();

    /** Every slice of these screens, in order, made elsewhere (on the thread that read the
        setup): the next getSharedVisibleSlices hands it out instead of copying the slices when
        the screens are still this very list and the active view shows every slice of it. */
    void offerAllSlices (std::shared_ptr<const juce::Array<Screen>> screens,
                         std::shared_ptr<const juce::Array<Slice>> allSlices);

    /** A number that changes whenever anything of the view changes (see ViewRevisions), so a
        reader can tell an unchanged view without reading its lists; 0 when there is no such
        view. */
    juce::uint64 getViewRevision (juce::int64 id);

    //==============================================================================
    // Edits.

    /** "Add View": a new view named "New View " and the count + 1, the only active and visible
        one. */
    void addView (bool withoutSlices);

    /** "Copy View": a copy with a new id at the drop index (counted without the source), made
        active in place of the source. */
    void copyView (juce::int64 id, int index);

    /** "Change View Order": moves the view and makes it the only active one. */
    void moveView (juce::int64 id, int index);

    /** "Remove View": any view but the first; the first view takes over when the removed one was
        active. */
    void removeView (juce::int64 id);

    /** "Rename View"; the panels are not told. */
    void renameView (juce::int64 id, const juce::String& name);

    /** "Show View": showing makes the view the only visible and active one. */
    void showView (juce::int64 id, bool show);

    /** "Select View": selecting makes the view the only active one and hides the others;
        deselecting makes every other view visible and active. */
    void selectView (juce::int64 id, bool selected);

    /** "Fold View": whether the screen's slice list is folded in the views panel. */
    void setScreenFolded (juce::int64 viewId, juce::int64 screenId, bool folded);

    /** "Set Screen/Slice Visibility": the view shows exactly these screens and slices. */
    void setVisibleItems (juce::int64 viewId, const IdList& screens, const IdList& slices);

    /** Shows or hides slices in the active view, in order; nothing happens when the view's slice
        list ends up as it was. */
    void changeSliceVisibility (const juce::Array<SliceVisibilityChange>& changes);

    //==============================================================================
    /** The "views.dat" tree, built from the document's "views" and "screens" children and not
        part of the document: a "views" root with one "view" per view ("name" and "id" copied as
        stored) holding one "item" {"id" = the slice's "uniqueId" as decimal text} per slice the
        view shows, in setup order. A view shows a slice when it lists both the slice and the
        slice's screen. */
    static juce::ValueTree createExchangeTree (const juce::ValueTree& views, const juce::ValueTree& screens);

    //==============================================================================
    /** Brings every view's lists in line with a newly imported setup: the first view follows the
        setup except for what it hid before (one that listed nothing of the setup before takes it
        whole), the other views lose vanished screens and gain new
        ones but keep their slice selections. Called while the document still holds the old
        screens. It records nothing in the undo history (the import that calls it clears the
        history), writes no file and notifies no panel. The items the first view gains come from
        `sliceItems` when given (made ahead for `after`). */
    void updateForNewScreens (const juce::Array<Screen>& before, const juce::Array<Screen>& after,
                              SliceItems* sliceItems = nullptr);

private:
    juce::ValueTree getViews();
    juce::ValueTree getViewsCreatingAll();
    int findView (juce::int64 id);
    juce::UndoManager* getUndoManager();
    /** A view edit: rewrites "views.dat" and tells the panels viewsChanged. */
    DocumentEdit viewEdit (const juce::String& transactionName);

    static void writeIds (juce::ValueTree list, const IdList& ids, juce::UndoManager* undo);
    /** The same for a list known to hold `before`, with the items it gains from `items` when
        given. */
    static void writeIds (juce::ValueTree list, const IdList& before, const IdList& ids, juce::UndoManager* undo,
                          SliceItems* items = nullptr);
    /** The view as View::fromValueTree reads it, parsed once per change of it. */
    View readView (const juce::ValueTree& view);

    DataManager* dataManager;
    ScreenManager* screenManager;
    const PanelList* panels;

    struct VisibleSlices
    {
        std::shared_ptr<const juce::Array<Screen>> screens;
        IdList viewScreens, viewSlices;
        std::shared_ptr<const juce::Array<Slice>> slices;
    };
    VisibleSlices visibleSlices;

    struct AllSlicesOffer
    {
        std::shared_ptr<const juce::Array<Screen>> screens;
        std::shared_ptr<const juce::Array<Slice>> slices;
    };
    AllSlicesOffer allSlicesOffer;

    JUCE_DECLARE_NON_COPYABLE (ViewManager)
};
} // namespace vantor
