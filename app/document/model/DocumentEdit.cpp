/*
 * Runs a DocumentEdit's tail: the constructor may open an undo transaction, and the destructor
 * commits (file write, documentChanged) before the panels run their hooks.
 */
#include "model/DocumentEdit.h"

#include "model/DataManager.h"

namespace vantor
{
DocumentEdit::DocumentEdit (DataManager& dataManagerToUse, const juce::String& transactionName, Touches touchedFile,
                            const PanelList* panelsToNotify, std::vector<PanelHook> hooksToCall)
    : dataManager (dataManagerToUse), touched (touchedFile), panels (panelsToNotify), hooks (std::move (hooksToCall))
{
    if (transactionName.isNotEmpty())
        dataManager.getUndoManager().beginNewTransaction (transactionName);
}

DocumentEdit::~DocumentEdit()
{
    // commit runs only once, so an edit already committed early only notifies the panels here, and
    // always after the document change was reported.
    commit();
    notifyPanels (panels, hooks);
}

void DocumentEdit::commit()
{
    if (committed)
        return;
    committed = true;

    switch (touched)
    {
        case Touches::none:
            return;
        case Touches::sequences:
            dataManager.writeSequencesFile();
            break;
        case Touches::views:
            dataManager.writeViewsFile();
            break;
    }
    dataManager.documentChanged();
}
} // namespace vantor
