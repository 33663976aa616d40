#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "dialogs/DialogComponent.h"

namespace vantor
{
class DialogPresenter;

/** The one way the program shows a message to the user. It opens each message as a modal
    DialogComponent and refuses a message that is already on screen, so a fault reported many
    times in a row shows one dialog. Message thread only; worker threads come here through
    juce::MessageManager::callAsync. */
class DialogManager
{
public:
    /** The process-wide manager, created on first use and kept until the program exits. */
    static DialogManager& getInstance();

    /** Shows a modal dialog and returns it (owned by JUCE's modal manager, which deletes it
        when it is dismissed). The callback, whose ownership passes here, receives the index of
        the pressed button in `buttonTexts` (0 = the first text, the right-most button).

        When `message` is the message of the dialog on screen, nothing is shown, the callback is
        deleted without being called and the result is null. Only the most recent message is
        remembered; it is forgotten as the dialog ends, before the callback runs, so the
        callback may show the same message again.

        With a presenter installed the dialog goes to it instead of a window, and the result is
        null. */
    DialogComponent* show (const juce::String& title, const juce::String& message,
                           const juce::StringArray& buttonTexts, juce::ModalComponentManager::Callback* callback);

    /** Sends every dialog to `presenter` instead of opening a window, or opens windows again when
        it is null. The presenter is not owned and must outlive its installation. */
    void setPresenter (DialogPresenter* presenter);

private:
    DialogManager() = default;

    void presentWithoutWindow (const juce::String& title, const juce::String& message,
                               const juce::StringArray& buttonTexts,
                               std::unique_ptr<juce::ModalComponentManager::Callback> callback);

    juce::String lastMessage;
    DialogPresenter* presenter = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DialogManager)
};
} // namespace vantor
