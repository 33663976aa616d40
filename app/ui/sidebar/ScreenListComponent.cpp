#include "sidebar/ScreenListComponent.h"

#include "lookandfeel/Palette.h"

namespace vantor
{
namespace
{
    juce::Colour shade (int index)
    {
        return index < Palette::backgroundShades.size() ? Palette::backgroundShades[index] : juce::Colours::transparentBlack;
    }
}

ScreenListComponent::ScreenListComponent()
{
    sliceList.setSize (200, 0);
    sliceList.getDrawer().setSpacing (0);
    sliceList.getDrawer().setIndent (10);
    sliceList.onResized = [this] { fitHeight(); };

    header.showVisibilityButton (true);
    header.showFoldButton (true);
    header.setNameEnabled (false);
    header.setColour (SliceButtonComponent::backgroundColourId, shade (1));
    header.onVisibility = [this] (const IdList&, bool visible)
    {
        if (onScreenVisibility)
            onScreenVisibility (getScreenId(), visible);
    };
    header.onFold = [this]
    {
        if (onFold)
            onFold (getScreenId(), header.isFolded());
    };

    sliceItems.createItem = [this] (juce::int64) { return createSliceRow(); };

    addAndMakeVisible (header);
    addAndMakeVisible (sliceList);
}

ScreenListComponent::~ScreenListComponent() = default;

std::unique_ptr<SliceButtonComponent> ScreenListComponent::createSliceRow()
{
    auto row = std::make_unique<SliceButtonComponent> ("Slice Button");
    row->setSize (200, 30);
    row->setColour (SliceButtonComponent::backgroundColourId, shade (0));
    row->setNameEnabled (false);
    row->showVisibilityButton (true);
    row->showFoldButton (false);
    row->showRemoveButton (false);
    row->showDragHandle (false);
    row->onVisibility = [this] (const IdList& ids, bool visible)
    {
        if (onSliceVisibility)
            onSliceVisibility (ids, visible);
    };
    return row;
}

juce::int64 ScreenListComponent::getScreenId() const
{
    return getComponentID().getLargeIntValue();
}

void ScreenListComponent::setHeaderHeight (int height)
{
    headerHeight = height;
    resized();
}

void ScreenListComponent::setName (const juce::String& newName)
{
    header.setItemName (newName);
    juce::Component::setName (newName);
}

void ScreenListComponent::update (bool visible, bool folded, const juce::Array<Slice>& slices, const IdSet& visibleSliceIds)
{
    header.setEyeOpen (visible);
    header.setFolded (folded);

    IdList ids;
    ids.ensureStorageAllocated (slices.size());
    for (const auto& slice : slices)
        ids.add (slice.uniqueId);

    const auto rows = sliceItems.sync (ids);
    for (int i = 0; i < rows.size(); ++i)
    {
        auto* row = rows.getUnchecked (i);
        const auto& slice = slices.getReference (i);
        row->setEyeOpen (visible && visibleSliceIds.count (slice.uniqueId) != 0);
        row->setItemName (slice.name);
    }

    sliceList.setRows (rows);
    fitHeight();
}

void ScreenListComponent::fitHeight()
{
    const int height = headerHeight + (header.isFolded() ? 0 : sliceList.getHeight());
    setBounds (getX(), getY(), getWidth(), height);
}

void ScreenListComponent::resized()
{
    const int top = juce::jmin (getHeight(), headerHeight);
    header.setBounds (0, 0, getWidth(), top);
    sliceList.setTopLeftPosition (0, top);
}
} // namespace vantor
