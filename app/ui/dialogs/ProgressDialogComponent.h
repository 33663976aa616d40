#pragma once

#include "dialogs/DialogComponent.h"

namespace vantor
{
/** The dialog with a progress bar, shown while an update downloads and installs. At most one
    exists at a time; the static functions create, update and remove it. " Cancel" removes it at
    once and answers the caller's callback with 0; hide() answers it with 1. */
class ProgressDialogComponent : public DialogComponent
{
public:
    ProgressDialogComponent();

    /** Creates the progress dialog when there is none and makes it modal; the callback (whose
        ownership passes here) receives 0 for " Cancel" or 1 when hidden. */
    static void show (juce::ModalComponentManager::Callback* callback);

    /** Shows a new message and progress (0..1), but only while the progress dialog is the
        top-most modal component: under another dialog it keeps what it shows. */
    static void update (const juce::String& message, float progress);

    /** Ends and deletes the progress dialog, if there is one. */
    static void hide();

    /** The progress dialog on screen, or null. */
    static ProgressDialogComponent* getCurrent();

    void resized() override;
    void buttonPressed (int index) override;

private:
    static void deleteCurrent (int result);

    juce::Slider progressSlider;

    static std::unique_ptr<ProgressDialogComponent> currentProgressDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressDialogComponent)
};
} // namespace vantor
