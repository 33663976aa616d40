/*
 * Keeps one row per sequence in step with the model and turns row gestures and drops into calls on
 * model->sequences. The constructor wires the row factory and the add button. sequencesChanged
 * syncs the rows by uid through items, names them, marks the active one, and hands the rows plus
 * the add button to the list layout. Every callback checks model first, because it may be null.
 */
#include "sidebar/SequenceListComponent.h"

#include "AppModel.h"
#include "widgets/Divider.h"

namespace vantor
{
SequenceListComponent::SequenceListComponent()
{
    // items calls this factory whenever sync meets a uid that has no row yet.
    items.createItem = [this] (juce::int64 uid) { return createRow (uid); };

    addButton.setSize (200, 50);
    addButton.onClick = [this]
    {
        if (model != nullptr)
            model->sequences.addSequence();
    };

    setInsertComponent (std::make_unique<Divider>());
    setColour (backgroundColourId, juce::Colours::transparentBlack);
    setSize (200, 0);
    getDrawer().setSpacing (0);
}

SequenceListComponent::~SequenceListComponent() = default;

std::unique_ptr<SliceButtonComponent> SequenceListComponent::createRow (juce::int64 uid)
{
    auto row = std::make_unique<SliceButtonComponent> ("Sequence Button");
    row->showFoldButton (false);
    row->showVisibilityButton (false);
    row->showRemoveButton (true);
    row->showDragHandle (true);
    row->setSize (200, 50);

    auto* rowPointer = row.get();
    row->onClick = [this, uid]
    {
        // indexOf gives -1 when the uid is no longer among the sequence ids, and that value is
        // passed to skipToSequence unchanged.
        if (model != nullptr)
            model->sequences.skipToSequence (model->sequences.getSequenceIds().indexOf (uid));
    };
    row->onDoubleClick = [rowPointer] { rowPointer->editName(); };
    row->onRename = [this, uid] (const juce::String& name)
    {
        if (model != nullptr)
            model->sequences.setSequenceName (uid, name);
    };
    // Runs a turn of the message loop later, when this panel may be gone.
    row->onRemove = [safeThis = juce::Component::SafePointer<SequenceListComponent> (this), uid]
    {
        if (safeThis != nullptr && safeThis->model != nullptr)
            safeThis->model->sequences.removeSequence (uid);
    };
    row->onDrag = [rowPointer] (const juce::MouseEvent&) { ListComponent::startItemDrag (*rowPointer); };
    return row;
}

void SequenceListComponent::sequencesChanged()
{
    if (model == nullptr)
        return;

    auto& sequences = model->sequences;
    // The loop below compares a row's index with the active sequence index, so it relies on sync
    // returning the rows in the order of the ids.
    rows = items.sync (sequences.getSequenceIds());

    const int active = model->dataManager.getActiveSequence();
    for (int i = 0; i < rows.size(); ++i)
    {
        auto* row = rows.getUnchecked (i);
        row->setItemName (sequences.getSequenceName (ListItems<SliceButtonComponent>::idOf (*row)));
        row->setSelected (i == active);
    }

    setRows (rows, &addButton);
    // The upper end is one past the row count, so a drop can also land after the last row.
    setDropRange (0, rows.size() + 1);
}

void SequenceListComponent::itemDropped (const SourceDetails& details)
{
    // A drop that readDrop cannot turn into an id and an index is ignored, and so is any drop
    // while there is no model.
    const auto drop = readDrop (details);
    if (model == nullptr || ! drop.has_value())
        return;

    if (drop->copy)
        model->sequences.copySequence (drop->id, drop->index);
    else
        model->sequences.moveSequence (drop->id, drop->index);
}
} // namespace vantor
