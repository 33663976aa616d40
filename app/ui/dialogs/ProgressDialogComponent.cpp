/*
 * Keeps at most one progress dialog in a static owning pointer and drives it only through static
 * calls. show creates the dialog on demand and makes it modal with the caller's callback. update
 * writes a message and a 0..1 value into it while it is the top-most modal component. hide and a
 * button press both end its modal state and delete it through deleteCurrent, so the owning pointer
 * and the modal state always end together.
 */
#include "dialogs/ProgressDialogComponent.h"

namespace vantor
{
// Owns the single dialog and is null when none exists; the raw pointer from getCurrent stops being
// valid once deleteCurrent resets it.
std::unique_ptr<ProgressDialogComponent> ProgressDialogComponent::currentProgressDialog;

namespace
{
    // The bar starts 150 px down, is 40 px tall and is inset 25 px on each side; resized clamps
    // these numbers to the component's actual size.
    constexpr int progressSideMargin = 25;
    constexpr int barTop = 150;
    constexpr int barHeight = 40;
    constexpr juce::uint32 progressBarColour = 0xFFFC910B;
}

ProgressDialogComponent::ProgressDialogComponent()
    : DialogComponent ("Hang on...", "Progressing", { " Cancel" })
{
    progressSlider.setSliderStyle (juce::Slider::LinearBar);
    // An interval of 0 leaves the value unquantised, so each fraction passed to update shows
    // exactly as given.
    progressSlider.setRange (0.0, 1.0, 0.0);
    // The bar only displays progress: clicks pass through it, so the user cannot drag the value.
    progressSlider.setInterceptsMouseClicks (false, false);
    progressSlider.setColour (juce::Slider::trackColourId, juce::Colour (progressBarColour));
    progressSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::transparentBlack);
    progressSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    progressSlider.hideTextBox (true);
    addAndMakeVisible (progressSlider);
    // A resize made while the base was being constructed reached only DialogComponent::resized, so
    // this call places the bar for the current size.
    resized();
}

void ProgressDialogComponent::show (juce::ModalComponentManager::Callback* callback)
{
    if (currentProgressDialog == nullptr)
        currentProgressDialog = std::make_unique<ProgressDialogComponent>();

    // A second show while the first is still modal would lose its callback: it joins the
    // dialog already running instead.
    if (currentProgressDialog->isCurrentlyModal (false))
    {
        juce::ModalComponentManager::getInstance()->attachCallback (currentProgressDialog.get(), callback);
        return;
    }

    // The dialog is owned here, never by the modal manager.
    currentProgressDialog->enterModalState (true, callback, false);
}

void ProgressDialogComponent::update (const juce::String& message, float progress)
{
    // isCurrentlyModal(true) holds only for the top-most modal component, so an update that
    // arrives while another dialog sits above is dropped, not queued.
    if (currentProgressDialog == nullptr || ! currentProgressDialog->isCurrentlyModal (true))
        return;

    currentProgressDialog->messageLabel.setText (message, juce::dontSendNotification);
    currentProgressDialog->progressSlider.setValue (progress, juce::dontSendNotification);
}

void ProgressDialogComponent::hide()
{
    // Result 1 lets the callback tell hide apart from " Cancel", whose index is 0.
    deleteCurrent (1);
}

ProgressDialogComponent* ProgressDialogComponent::getCurrent()
{
    return currentProgressDialog.get();
}

void ProgressDialogComponent::deleteCurrent (int result)
{
    if (currentProgressDialog == nullptr)
        return;

    // The modal state is exited first so the callback receives result, and only then is the dialog
    // deleted.
    currentProgressDialog->exitModalState (result);
    currentProgressDialog.reset();
}

void ProgressDialogComponent::resized()
{
    DialogComponent::resized();

    const auto width = getWidth();
    const auto height = getHeight();
    // Clamping keeps a small component from getting negative sizes: at 300x170 the bar is x 25, y
    // 150, 250 wide and 20 tall (170 − 150, below the 40 cap).
    progressSlider.setBounds (juce::jmin (width, progressSideMargin), juce::jmin (height, barTop),
                              juce::jmax (width - 2 * progressSideMargin, 0), juce::jmax (juce::jmin (height - barTop, barHeight), 0));
}

// " Cancel" is the only button, at index 0, so the callback receives 0.
void ProgressDialogComponent::buttonPressed (int index)
{
    // Deletes this dialog: nothing may touch it afterwards.
    deleteCurrent (index);
}
} // namespace vantor
