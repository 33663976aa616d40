#pragma once

#include "model/UpdateableComponent.h"
#include "sidebar/ListComponent.h"
#include "sidebar/ListItems.h"
#include "sidebar/SliceButtonComponent.h"
#include "widgets/AddButtonComponent.h"

namespace vantor
{
class Divider;

/** The "Sequences" panel: one row per sequence in document order and an add button below them.
    A click selects a sequence, a double click renames it, the remove button deletes it, and
    dragging a row by its handle reorders the sequences (or copies one with Alt held). Every
    action is one model transaction; the rows follow the model at every sequencesChanged. */
class SequenceListComponent : public ListComponent, public UpdateableComponent
{
public:
    SequenceListComponent();
    ~SequenceListComponent() override;

    void sequencesChanged() override;

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDropped (const SourceDetails& details) override;

    /** The row of a sequence's uid, or nullptr. */
    SliceButtonComponent* findRow (juce::int64 uid) const { return items.find (uid); }
    AddButtonComponent& getAddButton() noexcept { return addButton; }

private:
    std::unique_ptr<SliceButtonComponent> createRow (juce::int64 uid);

    ListItems<SliceButtonComponent> items;
    juce::Array<SliceButtonComponent*> rows;
    AddButtonComponent addButton;

    JUCE_DECLARE_NON_COPYABLE (SequenceListComponent)
};
} // namespace vantor
