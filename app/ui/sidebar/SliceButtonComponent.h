#pragma once

#include "lookandfeel/BoldLabelLookAndFeel.h"
#include "lookandfeel/VantorColourIds.h"
#include "sidebar/DraggableButton.h"
#include "widgets/SvgButton.h"

#include <memory>

namespace vantor
{
/** The one row widget of the side lists: a sequence, a view's or a screen's header, or a slice.
    A name over a clickable name button, an eye for visibility at the left, and up to three icon
    buttons at the right (remove, drag handle, fold). The row knows nothing of the model: it
    reports through callbacks, and its panel decides which icons are shown.

    Pressing one eye and dragging across the eyes of sibling rows switches all of them in one
    gesture. The row carries its model id as its component ID. */
class SliceButtonComponent : public juce::Component
{
public:
    enum ColourIds
    {
        backgroundColourId = VantorColourIds::sliceButtonBackground
    };

    /** `componentName` is "Sequence Button", "Slice Button" or "Header"; the label shows it until
        the panel names the row. */
    explicit SliceButtonComponent (const juce::String& componentName);
    ~SliceButtonComponent() override;

    /** The name was edited; receives the new text. */
    std::function<void (const juce::String&)> onRename;

    /** The eye was clicked or drag-toggled: the ids of every row involved, and whether they are
        asked to be visible (the state the eyes showed during the gesture). */
    std::function<void (const juce::Array<juce::int64>& ids, bool visible)> onVisibility;

    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    std::function<void()> onRemove;
    std::function<void()> onFold;

    /** The drag handle is being dragged. */
    std::function<void (const juce::MouseEvent&)> onDrag;

    /** Shows the name, when it differs from what the label shows. */
    void setItemName (const juce::String& name);
    juce::String getItemName() const { return nameLabel.getText(); }

    void showVisibilityButton (bool shown) { showButton (*visibilityButton, shown); }
    void showRemoveButton (bool shown) { showButton (*removeButton, shown); }
    void showFoldButton (bool shown) { showButton (*foldButton, shown); }
    void showDragHandle (bool shown) { showButton (*dragHandle, shown); }

    /** Toggle states, set without notification. */
    void setEyeOpen (bool open) { visibilityButton->setToggleState (open, juce::dontSendNotification); }
    bool isEyeOpen() const { return visibilityButton->getToggleState(); }
    void setFolded (bool folded) { foldButton->setToggleState (folded, juce::dontSendNotification); }
    bool isFolded() const { return foldButton->getToggleState(); }
    void setSelected (bool selected) { nameButton.setToggleState (selected, juce::dontSendNotification); }
    bool isSelected() const { return nameButton.getToggleState(); }

    /** A disabled name reacts to no click. */
    void setNameEnabled (bool enabled) { nameButton.setEnabled (enabled); }

    /** Opens the name for editing. */
    void editName() { nameLabel.showEditor(); }

    SvgButton& getVisibilityButton() noexcept { return *visibilityButton; }
    SvgButton& getRemoveButton() noexcept { return *removeButton; }
    SvgButton& getFoldButton() noexcept { return *foldButton; }
    SvgButton& getDragHandle() noexcept { return *dragHandle; }
    DraggableButton& getNameButton() noexcept { return nameButton; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }

    void paint (juce::Graphics&) override {}
    void resized() override;
    void colourChanged() override;

private:
    void showButton (juce::Button& button, bool shown);
    void nameReleased (const juce::MouseEvent& event);
    void visibilityButtonClicked();
    void visibilityButtonDragged (const juce::MouseEvent& event);
    juce::int64 getId() const;

    // Declared first: it must outlive the label that uses it. One look and feel serves every
    // row (a list can hold thousands), kept while any row holds it.
    juce::SharedResourcePointer<BoldLabelLookAndFeel> labelLookAndFeel;
    DraggableButton nameButton;
    juce::Label nameLabel;
    std::unique_ptr<SvgButton> visibilityButton;
    std::unique_ptr<SvgButton> removeButton;
    std::unique_ptr<SvgButton> foldButton;
    std::unique_ptr<SvgButton> dragHandle;

    // One eye gesture: the rows whose eyes the pointer crossed, and the state they were given.
    enum class EyeDrag
    {
        none,
        fromClosed,
        fromOpen
    };
    juce::Array<juce::int64> collectedIds;
    EyeDrag dragState = EyeDrag::none;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliceButtonComponent)
};
} // namespace vantor
