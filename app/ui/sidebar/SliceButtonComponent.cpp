/*
 * A list row: a name button with a label over it, an optional eye on the left, and optional
 * remove, drag and fold buttons on the right. Each control reports through std::function callbacks
 * that the owning panel sets. The name button's mouse-up decides between a click and a double
 * click, label edits become onRename, and a remove click is posted to the message loop. The eye
 * also works across sibling rows: visibilityButtonDragged flips every sibling eye under the
 * pointer and gathers those ids. visibilityButtonClicked then reports them all in one call and
 * resets the drag state.
 */
#include "sidebar/SliceButtonComponent.h"

#include "icons/RowIcons.h"
#include "lookandfeel/Palette.h"

namespace vantor
{
namespace
{
    // Each side icon takes a 25-pixel slot and is inset 5 pixels within it, so a 50-pixel-tall row
    // gives a 15 by 40 icon.
    const juce::Colour iconOrange { 0xFFFF920B };
    constexpr int iconSlot = 25;
    constexpr int iconInset = 5;

    std::unique_ptr<SvgButton> makeRowButton (Icons::Svg icon)
    {
        return std::make_unique<SvgButton> (icon.text, icon.size);
    }

    std::unique_ptr<SvgButton> makeRowButton (Icons::Svg icon, Icons::Svg iconOn)
    {
        return std::make_unique<SvgButton> (icon.text, icon.size, iconOn.text, iconOn.size);
    }

    /** The icon in a slot cut from the row, inset on every side. */
    juce::Rectangle<int> insetSlot (juce::Rectangle<int> slot, int height)
    {
        // y is the inset rather than the slot's y, since every slot spans the row's full height.
        return { slot.getX() + iconInset, iconInset, juce::jmax (slot.getWidth() - 2 * iconInset, 0),
                 juce::jmax (height - 2 * iconInset, 0) };
    }
}

SliceButtonComponent::SliceButtonComponent (const juce::String& componentName)
    : juce::Component (componentName)
{
    setColour (backgroundColourId, Palette::backgroundShade3Colour);
    // This is called once by hand so that the name button takes the background colour from the
    // start.
    colourChanged();
    nameButton.onMouseUp = [this] (const juce::MouseEvent& event, bool) { nameReleased (event); };
    addAndMakeVisible (nameButton);

    nameLabel.setText (componentName, juce::dontSendNotification);
    addAndMakeVisible (nameLabel);
    // The label lets clicks through to the name button underneath it.
    nameLabel.setInterceptsMouseClicks (false, false);
    nameLabel.onTextChange = [this]
    {
        if (onRename)
            onRename (nameLabel.getText());
    };
    // The look and feel is cleared in the destructor, so the label never keeps it past the row's
    // life.
    nameLabel.setLookAndFeel (&labelLookAndFeel.get());

    visibilityButton = makeRowButton (Icons::eyeSlash, Icons::eye);
    visibilityButton->setClickingTogglesState (true);
    visibilityButton->onClick = [this] { visibilityButtonClicked(); };
    visibilityButton->onDrag = [this] (const juce::MouseEvent& event) { visibilityButtonDragged (event); };

    removeButton = makeRowButton (Icons::timesCircle);
    removeButton->setColour (SvgButton::iconColourId, iconOrange);
    removeButton->setColour (SvgButton::iconOnColourId, Palette::whiteColour);
    // The panel may delete this row when it hears of the removal: never inside its own click.
    removeButton->onClick = [this]
    {
        // The callback is copied out, so the posted call still runs even if the row is gone by
        // then.
        if (auto callback = onRemove)
            juce::MessageManager::callAsync (std::move (callback));
    };

    foldButton = makeRowButton (Icons::chevronCircleDown, Icons::chevronCircleLeft);
    foldButton->setColour (SvgButton::iconColourId, iconOrange);
    foldButton->setClickingTogglesState (true);
    foldButton->onClick = [this]
    {
        if (onFold)
            onFold();
    };

    dragHandle = makeRowButton (Icons::bars);
    dragHandle->setColour (SvgButton::iconColourId, iconOrange);
    dragHandle->onDrag = [this] (const juce::MouseEvent& event)
    {
        if (onDrag)
            onDrag (event);
    };

    addAndMakeVisible (*visibilityButton);
    // Remove and drag start hidden while the eye and fold start shown, until the owner's show
    // calls change them.
    addChildComponent (*removeButton);
    addAndMakeVisible (*foldButton);
    addChildComponent (*dragHandle);
}

SliceButtonComponent::~SliceButtonComponent()
{
    nameLabel.setLookAndFeel (nullptr);
}

void SliceButtonComponent::setItemName (const juce::String& name)
{
    // The label is what the user sees and edits: after a rename that the model forgot (undo),
    // the component's own name may still read the same as the model's.
    if (name != nameLabel.getText())
        nameLabel.setText (name, juce::dontSendNotification);
    if (name != getName())
        juce::Component::setName (name);
}

void SliceButtonComponent::showButton (juce::Button& button, bool shown)
{
    button.setVisible (shown);
    // Any change in which buttons show changes the slots, so layout runs again at once.
    resized();
}

void SliceButtonComponent::colourChanged()
{
    nameButton.setColour (juce::TextButton::buttonColourId, findColour (backgroundColourId));
}

void SliceButtonComponent::resized()
{
    auto area = getLocalBounds();
    const int height = getHeight();

    // The eye takes the leftmost slot. The name button then covers all the rest, including the
    // area under the right-hand icons.
    if (visibilityButton->isVisible())
        visibilityButton->setBounds (insetSlot (area.removeFromLeft (juce::jmin (iconSlot, area.getWidth())), height));

    nameButton.setBounds (area);

    // Slots are cut from the right in this order: remove is rightmost, then drag, then fold. Each
    // is clamped to the width left, so on a narrow row the later icons get nothing.
    for (auto* button : { removeButton.get(), dragHandle.get(), foldButton.get() })
        if (button->isVisible())
            button->setBounds (insetSlot (area.removeFromRight (juce::jmin (iconSlot, area.getWidth())), height));

    // The label gets only the space left between the icons.
    nameLabel.setBounds (area);
}

juce::int64 SliceButtonComponent::getId() const
{
    return getComponentID().getLargeIntValue();
}

void SliceButtonComponent::nameReleased (const juce::MouseEvent& event)
{
    // A press that turned into a drag, or a disabled row or button, counts as neither a click nor
    // a double click.
    if (! nameButton.isEnabled() || ! isEnabled() || event.mouseWasDraggedSinceMouseDown())
        return;

    // Only onDoubleClick runs on the second click of a double click; the first click has already
    // toggled the button and called onClick. Without onDoubleClick, the second click toggles
    // again.
    if (event.getNumberOfClicks() >= 2 && onDoubleClick)
    {
        onDoubleClick();
        return;
    }

    // The toggle is flipped by hand and without notification, so onClick is the only report.
    nameButton.setToggleState (! nameButton.getToggleState(), juce::dontSendNotification);
    if (onClick)
        onClick();
}

void SliceButtonComponent::visibilityButtonDragged (const juce::MouseEvent& event)
{
    // The first drag event fixes the direction from this eye's state; for example, a drag that
    // starts on an open eye closes every eye it crosses.
    if (dragState == EyeDrag::none)
        dragState = visibilityButton->getToggleState() ? EyeDrag::fromOpen : EyeDrag::fromClosed;

    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    // Only sibling rows with a visible eye count. The pointer is converted into each row's
    // coordinates, because the eye's bounds are relative to its row.
    for (auto* child : parent->getChildren())
    {
        auto* row = dynamic_cast<SliceButtonComponent*> (child);
        if (row == nullptr || ! row->visibilityButton->isVisible())
            continue;

        const auto position = event.getEventRelativeTo (row).getPosition();
        if (row->visibilityButton->getBounds().contains (position))
        {
            row->setEyeOpen (dragState == EyeDrag::fromClosed);
            // Each row is collected once, however often the pointer passes over it, and this row
            // holds the whole list until the click.
            collectedIds.addIfNotAlreadyThere (row->getId());
        }
    }
}

void SliceButtonComponent::visibilityButtonClicked()
{
    if (! onVisibility)
    {
        // Without a listener the gesture is dropped and the drag state is reset.
        collectedIds.clear();
        dragState = EyeDrag::none;
        return;
    }

    // A plain click has flipped the eye already; a drag asks for the opposite of the state the
    // gesture started from, whatever eye the pointer was over first.
    const bool visible = dragState == EyeDrag::none ? visibilityButton->getToggleState() : dragState == EyeDrag::fromClosed;
    // Whether the drag reached this row's own eye decides which state this eye is left showing
    // below.
    const bool crossedOwnEye = dragState != EyeDrag::none && collectedIds.contains (getId());
    // A plain click reports just this row.
    if (collectedIds.isEmpty())
        collectedIds.add (getId());

    // Until the model answers, the eye shows its old state, or what a drag across it gave it.
    setEyeOpen (crossedOwnEye ? visible : ! visible);

    // The ids are copied and the state is reset before the callback, so a callback that touches
    // this row sees a fresh gesture.
    const auto ids = collectedIds;
    collectedIds.clear();
    dragState = EyeDrag::none;
    onVisibility (ids, visible);
}
} // namespace vantor
