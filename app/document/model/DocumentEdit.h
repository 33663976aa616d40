#pragma once

#include "model/PanelList.h"

#include <juce_core/juce_core.h>

namespace vantor
{
class DataManager;

/** One user edit of the document, so that an edit reads as its own change.

    Constructing it begins the edit's named undo transaction (an empty name records into the
    transaction already open). The edit's tail runs in the order every edit keeps: the exchange
    file the edit touched is rewritten and the data manager hears that the document changed (at
    commit(), or when the edit goes), then the panels hear the hooks in registration order (when
    the edit goes). Call commit() early when something must happen between the two. */
class DocumentEdit
{
public:
    /** The exchange file an edit rewrites; `none` also skips documentChanged (an edit that only
        moved the active position). */
    enum class Touches
    {
        none,
        sequences,
        views
    };

    DocumentEdit (DataManager& dataManager, const juce::String& transactionName, Touches touched,
                  const PanelList* panels = nullptr, std::vector<PanelHook> hooks = {});
    ~DocumentEdit();

    /** Rewrites the touched exchange file and calls documentChanged, once. */
    void commit();

private:
    DataManager& dataManager;
    const Touches touched;
    const PanelList* panels;
    const std::vector<PanelHook> hooks;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE (DocumentEdit)
};
} // namespace vantor
