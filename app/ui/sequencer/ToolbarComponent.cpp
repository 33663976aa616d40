/*
 * Lays out and drives the top bar of the window. Its zoom group's callbacks write into the model's
 * zoom state, and zoomChanged copies that state back into the group. savedStateChanged sets the
 * document name, resizes the label to the name and shows or hides the save mark. resized places
 * everything left to right after an empty column, and both it and savedStateChanged finish by
 * moving the save mark to the label's right edge, so the mark follows any change of the label's
 * width.
 */
#include "sequencer/ToolbarComponent.h"

#include "icons/Icons.h"
#include "lookandfeel/Palette.h"
#include "AppModel.h"

#include <cmath>

namespace vantor
{
namespace
{
constexpr int margin = 5;
constexpr int sideBarColumn = 120;
constexpr int zoomGroupWidth = 150;
constexpr int nameGap = 12;
const juce::Rectangle<int> saveIconArea { 0, 15, 30, 20 };
const juce::Colour saveIconColour { 0xFFFF920B };
} // namespace

ToolbarComponent::ToolbarComponent() : saveIcon (Icons::save.text, Icons::save.size)
{
    addAndMakeVisible (zoomControl);
    // The model is looked up when the user acts, not when the lambdas are made.
    zoomControl.onZoom = [this] (float zoom) { model->zoom.setZoom (zoom); };
    zoomControl.onZoomToFit = [this] { model->zoom.zoomToFit(); };
    zoomControl.onPanModeChanged = [this] (bool on) { model->zoom.setPanMode (on); };

    addAndMakeVisible (separator);
    documentNameLabel.setLookAndFeel (&labelLookAndFeel);
    addAndMakeVisible (documentNameLabel);

    saveIcon.setColour (SvgButton::iconColourId, saveIconColour);
    saveIcon.setColour (SvgButton::iconOnColourId, Palette::whiteColour);
    // Starts hidden; only savedStateChanged with an unsaved document shows it.
    addChildComponent (saveIcon);
}

ToolbarComponent::~ToolbarComponent()
{
    // The label is told to drop the member look-and-feel before destruction goes on, so it never
    // refers to one that is gone.
    documentNameLabel.setLookAndFeel (nullptr);
}

void ToolbarComponent::zoomChanged()
{
    zoomControl.setZoom (model->zoom.getZoom());
    zoomControl.setPanButtonState (model->zoom.isPanMode());
}

void ToolbarComponent::savedStateChanged (const juce::String& documentName, bool isSaved)
{
    documentNameLabel.setText (documentName, juce::dontSendNotification);
    documentNameLabel.setSize (nameWidth(), documentNameLabel.getHeight());
    saveIcon.setVisible (! isSaved);
    placeSaveIcon();
}

int ToolbarComponent::nameWidth() const
{
    const auto& label = documentNameLabel;
    return 2 * static_cast<int> (std::ceil (label.getFont().getStringWidthFloat (label.getText())));
}

void ToolbarComponent::placeSaveIcon()
{
    saveIcon.setBounds (saveIconArea.withX (documentNameLabel.getRight()));
}

void ToolbarComponent::paint (juce::Graphics& g)
{
    // Falls back to transparent when the palette has no shades.
    g.fillAll (Palette::backgroundShades.isEmpty() ? juce::Colours::transparentBlack : Palette::backgroundShades.getFirst());
}

void ToolbarComponent::resized()
{
    // With a 500 by 50 bar, areaWidth is 490 and areaHeight is 40.
    const int areaWidth = juce::jmax (getWidth() - 2 * margin, 0);
    const int areaHeight = juce::jmax (getHeight() - 2 * margin, 0);

    // The column above the side bar stays empty.
    const int gap = juce::jmin (areaWidth, sideBarColumn);
    const int left = margin + gap;
    // Continuing the example: gap is 120, left is 125 and zoomWidth is min(370, 150) = 150.
    const int zoomWidth = juce::jmin (areaWidth - gap, zoomGroupWidth);
    zoomControl.setBounds (left, margin, zoomWidth, areaHeight);

    // The separator vanishes (width 0) once the zoom group has taken all the remaining width; in
    // the example 220 pixels remain, so it is 1 wide at x 275.
    const int separatorWidth = areaWidth - gap - zoomWidth > 0 ? 1 : 0;
    separator.setBounds (left + zoomWidth, 10, separatorWidth, juce::jmax (areaHeight - 10, 0));

    // Taller than the bar's inner area, so the text centres on the bar.
    const int nameX = left + zoomWidth + 1 + nameGap;
    // Example: nameX is 288 and remaining is 207, so the label is at y 4 − 6 = −2 and 52 high, and
    // at most 207 wide.
    const int remaining = margin + areaWidth - nameX;
    documentNameLabel.setBounds (nameX, 4 - areaHeight / 6, juce::jmax (juce::jmin (remaining, nameWidth()), 0),
                                 juce::jmax (areaHeight + 2 * (areaHeight / 6), 0));
    placeSaveIcon();
}
} // namespace vantor
